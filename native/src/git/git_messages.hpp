#pragma once

#include <string>
#include <vector>

#include "git/git_error.hpp"

namespace vd {

// The fixed failures of the repository-changing commands, worded once.
namespace git_failure {

inline GitError empty_commit_message() {
    return GitError::other("commit message is empty");
}
inline GitError nothing_staged() {
    return GitError::other("no changes to commit");
}
inline GitError diff_failed(const std::string& cause) {
    return GitError::other("git diff failed: " + cause);
}
inline GitError push_spawn(const std::string& cause) {
    return GitError::other("git push failed to spawn: " + cause);
}
inline GitError stash_pop_spawn(const std::string& cause) {
    return GitError::other("git stash pop failed to spawn: " + cause);
}
inline GitError pull_blocked(std::vector<std::string> files) {
    return GitError::working_tree_dirty(std::move(files),
                                        "Local changes would be overwritten by merge");
}
// reset --hard would throw away a developer's uncommitted code next to the docs.
inline GitError reset_blocked(std::vector<std::string> files) {
    return GitError::working_tree_dirty(std::move(files),
                                        "Local changes outside the docs would be lost by reset");
}
// The UI resolves pages only; conflicts elsewhere are left to the user's own git.
inline GitError conflicts_outside_docs(const std::vector<std::string>& files) {
    std::string list;
    for (const std::string& file : files)
        list += (list.empty() ? "" : ", ") + file;
    return GitError::other("unresolved conflicts outside the docs: " + list);
}

}  // namespace git_failure

// The answer of git_commit_merge when there is nothing to commit.
inline constexpr const char* kNothingToCommit = "nothing to commit";

}  // namespace vd
