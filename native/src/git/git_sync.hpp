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

// The two as the user's actions: `ticket` lets the page's Cancel stop them (GitActionScope); a
// stopped one fails with "cancelled" saying where the repository stands.
Result<std::string, GitError> git_push_action(const std::string& project_root,
                                              const std::string& ticket);
Result<std::string, GitError> git_pull_action(const std::string& project_root,
                                              const std::string& ticket);

// HEAD's commit, or "" when there is none or git cannot say.
std::string head_commit(const std::string& project_root);

// Where a pull stopped by the user left the repository, given HEAD before it.
std::string pull_stopped_state(const std::string& project_root, const std::string& head_before);

// Fetches, finds the upstream, aborts a merge in progress and resets hard to the upstream, unless
// tracked files outside the docs have changes. Answers the upstream's short name.
Result<std::string, GitError> git_reset_to_remote(const std::string& project_root);

}  // namespace vd
