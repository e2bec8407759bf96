#include "git/git_pathspec.hpp"

#include "common/temp_files.hpp"

namespace vd {

std::string literal_pathspec(const std::string& path) {
    return path.empty() ? path : ":(literal)" + path;
}

std::string our_temporaries_excluded() {
    // "**/" also matches no folder at all, so files right in the project folder count too.
    return ":(exclude,glob)**/" + our_temporary_name_glob();
}

}  // namespace vd
