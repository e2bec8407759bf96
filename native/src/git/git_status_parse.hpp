#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// One entry of `git status --porcelain -z`. Paths are relative to the top of the working tree.
struct PorcelainEntry {
    std::string code;  // two characters: index side, working-tree side
    std::string path;  // for a rename or copy, the new path
    std::optional<std::string> former_path;
};

// Splits NUL-separated porcelain output. The former path that git writes as its own field after a
// rename or copy entry is read into that entry, never taken for an entry of its own. Fields
// shorter than three bytes are skipped.
std::vector<PorcelainEntry> parse_porcelain_z(std::string_view output);

// "UU", "AA", "DD", "DU", "UD", "AU", "UA": the file is in conflict.
bool is_unmerged_code(std::string_view code);

// The docs root as the top of the working tree sees it: `project_prefix` (git's --show-prefix
// of the project folder, "" or ending in "/") followed by ".project/docs/".
std::string docs_prefix(std::string_view project_prefix);

// A top-relative path under the docs root, relative to the docs root; none elsewhere.
std::optional<std::string> docs_relative(std::string_view top_path,
                                         std::string_view project_prefix);

// A top-relative path as a path relative to the project folder ("../" steps out of it), the form
// the commands that take paths (add, stash) understand.
std::string project_relative(std::string_view top_path, std::string_view project_prefix);

}  // namespace vd
