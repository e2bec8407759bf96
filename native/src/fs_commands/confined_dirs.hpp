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

// Where `root`/`components` is or would be: the canonical path of its deepest existing part,
// already checked to lie inside `root`, and the components still to be created below it.
struct ConfinedDirPlan {
    std::string existing;
    std::vector<std::string> missing;
    // The canonical path the folder will have once created.
    std::string target() const;
};

Result<ConfinedDirPlan, ConfinedDirFailure> plan_dirs_inside(
    const std::string& root, const std::vector<std::string>& components);

// Creates the missing folders of a plan, entering each without following links, and answers
// the canonical path.
Result<std::string, ConfinedDirFailure> make_planned_dirs(const ConfinedDirPlan& plan);

// plan_dirs_inside, then make_planned_dirs.
Result<std::string, ConfinedDirFailure> make_dirs_inside(
    const std::string& root, const std::vector<std::string>& components);

}  // namespace vd
