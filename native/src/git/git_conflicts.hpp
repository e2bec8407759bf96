#pragma once

#include <optional>
#include <string>

#include "git/git_error.hpp"

namespace vd {

// After a pull or stash pop that failed: "merge_conflict" with the conflicting pages,
// "outside_conflicts" with the files when only those are left, none when nothing is in conflict.
// git reports a conflicting merge on standard output, so the files decide, not the classifier.
std::optional<GitError> conflict_error(const std::string& project_root);

// conflict_error when there is one, else `error` unchanged.
GitError conflicts_or(const std::string& project_root, GitError error);

}  // namespace vd
