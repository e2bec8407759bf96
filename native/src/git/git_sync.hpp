#pragma once

#include <string>

#include "common/result.hpp"
#include "git/git_error.hpp"

namespace vd {

// Pushes the current branch; answers the first line of git's report, or "ok".
Result<std::string, GitError> git_push(const std::string& project_root);

// Refuses while any file of the working tree has local changes; then a fast-forward, and on
// "diverged" a merge. Answers the first line of git's output, or "Up to date".
Result<std::string, GitError> git_pull(const std::string& project_root);

// Fetches, finds the upstream, aborts a merge in progress and resets hard to the upstream, unless
// tracked files outside the docs have changes. Answers the upstream's short name.
Result<std::string, GitError> git_reset_to_remote(const std::string& project_root);

}  // namespace vd
