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
    return GitError::outside_changes(std::move(files),
                                     "Local changes outside the docs would be lost by reset");
}
// The UI resolves pages only; conflicts elsewhere are left to the user's own git.
inline GitError conflicts_outside_docs(std::vector<std::string> files) {
    std::string list;
    for (const std::string& file : files)
        list += (list.empty() ? "" : ", ") + file;
    return GitError::outside_conflicts(std::move(files),
                                       "unresolved conflicts outside the docs: " + list);
}

// Where a cancelled action left the repository, said for people.
inline GitError push_stopped() {
    return GitError::cancelled(
        "Nothing more was sent: your commits are saved on this computer, and the cloud may not "
        "have them yet.");
}
inline GitError pull_stopped(std::string where) {
    return GitError::cancelled(std::move(where));
}

}  // namespace git_failure

// What a pull that was stopped left behind, judged from the repository afterwards.
namespace pull_state {
inline constexpr const char* kUnchanged =
    "Nothing was pulled: your branch and files are as they were.";
inline constexpr const char* kMergeOpen =
    "The pull was stopped during its merge, which is still in progress.";
inline constexpr const char* kUpdated =
    "The pull had already updated your branch when it was stopped.";
inline constexpr const char* kFilesBack = " Your set-aside files are back.";
}  // namespace pull_state

// The stash message of files set aside for a sync; how the program finds its own stashes again.
inline constexpr const char* kHeldStashMessage = "Docs app: held while syncing";

// The answer of git_commit_merge when there is nothing to commit.
inline constexpr const char* kNothingToCommit = "nothing to commit";

}  // namespace vd
