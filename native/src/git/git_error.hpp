#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The failure kinds of the repository-changing commands, in the order the UI documents them.
enum class GitErrorKind {
    Diverged,
    WorkingTreeDirty,
    MergeConflict,
    // The remote turned a push down for a reason of its own, not for being behind (a hook, a
    // protected branch, a size or permission policy); `message` holds the remote's own lines.
    RemoteRejected,
    PushRejected,
    NoUpstream,
    Network,
    // The remote does not exist at its address or refuses this user: no retry helps.
    RemoteAccess,
    // A reset would throw away changes to files outside the docs (`files`).
    OutsideChanges,
    // Files outside the docs are in conflict (`files`); the UI resolves pages only.
    OutsideConflicts,
    // Files set aside for a sync could not be given back; they stay in git's stash.
    StashKept,
    // The user stopped the run; `message` says where the repository stands.
    Cancelled,
    Other,  // stays last: kAllGitErrorKinds is checked against it
};

// Every kind, for tests and tables that must name each one.
inline constexpr GitErrorKind kAllGitErrorKinds[] = {
    GitErrorKind::Diverged,       GitErrorKind::WorkingTreeDirty,
    GitErrorKind::MergeConflict,  GitErrorKind::RemoteRejected,
    GitErrorKind::PushRejected,   GitErrorKind::NoUpstream,
    GitErrorKind::Network,        GitErrorKind::RemoteAccess,
    GitErrorKind::OutsideChanges, GitErrorKind::OutsideConflicts,
    GitErrorKind::StashKept,      GitErrorKind::Cancelled,
    GitErrorKind::Other,
};
static_assert(std::size(kAllGitErrorKinds) == static_cast<size_t>(GitErrorKind::Other) + 1,
              "a new kind belongs in kAllGitErrorKinds");

// What the eight repository-changing commands fail with; the UI words it itself. Which of
// `files` and `message` mean anything follows the kind (see carries_files / carries_message).
struct GitError {
    GitErrorKind kind = GitErrorKind::Other;
    std::vector<std::string> files;
    std::string message;

    static GitError diverged() { return {GitErrorKind::Diverged, {}, {}}; }
    static GitError working_tree_dirty(std::vector<std::string> files, std::string message) {
        return {GitErrorKind::WorkingTreeDirty, std::move(files), std::move(message)};
    }
    static GitError merge_conflict(std::vector<std::string> files) {
        return {GitErrorKind::MergeConflict, std::move(files), {}};
    }
    static GitError remote_rejected(std::string message) {
        return {GitErrorKind::RemoteRejected, {}, std::move(message)};
    }
    static GitError push_rejected() { return {GitErrorKind::PushRejected, {}, {}}; }
    static GitError no_upstream() { return {GitErrorKind::NoUpstream, {}, {}}; }
    static GitError network(std::string message) {
        return {GitErrorKind::Network, {}, std::move(message)};
    }
    static GitError remote_access(std::string message) {
        return {GitErrorKind::RemoteAccess, {}, std::move(message)};
    }
    static GitError outside_changes(std::vector<std::string> files, std::string message) {
        return {GitErrorKind::OutsideChanges, std::move(files), std::move(message)};
    }
    static GitError outside_conflicts(std::vector<std::string> files, std::string message) {
        return {GitErrorKind::OutsideConflicts, std::move(files), std::move(message)};
    }
    static GitError stash_kept(std::vector<std::string> files, std::string message) {
        return {GitErrorKind::StashKept, std::move(files), std::move(message)};
    }
    static GitError cancelled(std::string message) {
        return {GitErrorKind::Cancelled, {}, std::move(message)};
    }
    static GitError other(std::string message) {
        return {GitErrorKind::Other, {}, std::move(message)};
    }

    bool operator==(const GitError&) const = default;
};

// "diverged", "working_tree_dirty", ...
std::string_view git_error_kind_name(GitErrorKind kind);
bool carries_files(GitErrorKind kind);
bool carries_message(GitErrorKind kind);

// One compact JSON object: `kind`, then `files` and `message` where the kind carries them.
std::string git_error_json(const GitError& error);

}  // namespace vd
