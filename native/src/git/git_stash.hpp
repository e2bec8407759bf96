#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "git/git_error.hpp"

namespace vd {

// Stashes local changes, untracked files included (only `paths` when given). Answers whether a
// stash was made, judged by refs/stash itself, so a later pop never applies an older stash.
Result<bool, GitError> git_stash_push(const std::string& project_root,
                                      const std::vector<std::string>& paths,
                                      const std::string& message);

// Applies and drops the newest stash; conflicting pages give "merge_conflict" (git keeps the
// stash then).
Result<Unit, GitError> git_stash_pop(const std::string& project_root);

// The newest stash's commit; none without one.
Result<std::optional<std::string>, GitError> newest_stash(const std::string& project_root);

}  // namespace vd
