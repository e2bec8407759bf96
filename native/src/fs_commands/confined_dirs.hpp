#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_io.hpp"
#include "common/result.hpp"

namespace vd {

// realpath(3) with its error kept as a code.
OsResult<std::string> canonical_path(const std::string& path);

// The components of a docs-relative path, without empty and "." ones. None when a component is
// ".." or the path is absolute: such a path is refused before anything is looked up.
std::optional<std::vector<std::string>> relative_components(std::string_view rel);

struct ConfinedDirFailure {
    bool escapes = false;  // the deepest existing folder lies outside `root`
    OsError os;            // otherwise the failing call's error
};

// Makes `root`/`components` a folder, creating what is missing. The deepest part that already
// exists is canonicalised and must lie inside `root` before anything is created; the folders
// made below it are created and entered without following links. Answers the canonical path.
Result<std::string, ConfinedDirFailure> make_dirs_inside(
    const std::string& root, const std::vector<std::string>& components);

}  // namespace vd
