/*
 * Reads which files are in conflict and turns them into the GitError that fits, or keeps the
 * caller's error when there are none.
 */
#include "git/git_conflicts.hpp"

#include "git/git_messages.hpp"
#include "git/git_repo.hpp"

namespace vd {

std::optional<GitError> conflict_error(const std::string& project_root) {
    Conflicts conflicts = conflicting_files(project_root);
    // Pages win: with one page and one outside file in conflict, only the page is named.
    if (!conflicts.pages.empty())
        return GitError::merge_conflict(std::move(conflicts.pages));
    if (!conflicts.outside.empty())
        return git_failure::conflicts_outside_docs(std::move(conflicts.outside));
    return std::nullopt;
}

GitError conflicts_or(const std::string& project_root, GitError error) {
    if (auto conflict = conflict_error(project_root))
        return std::move(*conflict);
    return error;
}

}  // namespace vd
