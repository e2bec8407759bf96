/*
 * Turns a GitError into the JSON text that the repository-changing commands fail with.
 * git_error_json writes the kind's name first, then asks carries_files and carries_message which
 * of the two details belong to that kind. A detail the kind does not carry is left out even if the
 * struct holds one.
 */
#include "git/git_error.hpp"

#include "common/json.hpp"
#include "common/utf8.hpp"

namespace vd {

// The names are part of the JSON the page receives, so renaming one changes what callers see. The
// switch has no default, which lets a compiler warn about a kind without a case; Other falls
// through to the return at the end.
std::string_view git_error_kind_name(GitErrorKind kind) {
    switch (kind) {
        case GitErrorKind::Diverged:
            return "diverged";
        case GitErrorKind::WorkingTreeDirty:
            return "working_tree_dirty";
        case GitErrorKind::MergeConflict:
            return "merge_conflict";
        case GitErrorKind::RemoteRejected:
            return "remote_rejected";
        case GitErrorKind::PushRejected:
            return "push_rejected";
        case GitErrorKind::NoUpstream:
            return "no_upstream";
        case GitErrorKind::Network:
            return "network";
        case GitErrorKind::RemoteAccess:
            return "remote_access";
        case GitErrorKind::OutsideChanges:
            return "outside_changes";
        case GitErrorKind::OutsideConflicts:
            return "outside_conflicts";
        case GitErrorKind::StashKept:
            return "stash_kept";
        case GitErrorKind::Cancelled:
            return "cancelled";
        case GitErrorKind::Other:
            break;
    }
    return "other";
}

// Independent of carries_message: WorkingTreeDirty carries both, MergeConflict only files, Network
// only a message and Diverged neither.
bool carries_files(GitErrorKind kind) {
    switch (kind) {
        case GitErrorKind::WorkingTreeDirty:
        case GitErrorKind::MergeConflict:
        case GitErrorKind::OutsideChanges:
        case GitErrorKind::OutsideConflicts:
        case GitErrorKind::StashKept:
            return true;
        case GitErrorKind::Diverged:
        case GitErrorKind::RemoteRejected:
        case GitErrorKind::PushRejected:
        case GitErrorKind::NoUpstream:
        case GitErrorKind::Network:
        case GitErrorKind::RemoteAccess:
        case GitErrorKind::Cancelled:
        case GitErrorKind::Other:
            break;
    }
    return false;
}

// The kinds listed first say everything by their name, or by name and files; a message set on one
// of them would never reach the JSON.
bool carries_message(GitErrorKind kind) {
    switch (kind) {
        case GitErrorKind::Diverged:
        case GitErrorKind::MergeConflict:
        case GitErrorKind::PushRejected:
        case GitErrorKind::NoUpstream:
            return false;
        case GitErrorKind::WorkingTreeDirty:
        case GitErrorKind::RemoteRejected:
        case GitErrorKind::Network:
        case GitErrorKind::RemoteAccess:
        case GitErrorKind::OutsideChanges:
        case GitErrorKind::OutsideConflicts:
        case GitErrorKind::StashKept:
        case GitErrorKind::Cancelled:
        case GitErrorKind::Other:
            break;
    }
    return true;
}

std::string git_error_json(const GitError& error) {
    // Building the JSON allocates and may throw, yet the caller is already reporting a failure and
    // needs some text to return.
    try {
        Json out = Json::object();
        out["kind"] = git_error_kind_name(error.kind);
        if (carries_files(error.kind)) {
            Json files = Json::array();
            // File names come from git as bytes and need not be valid UTF-8, which JSON text
            // requires. A kind that carries files gets the key even when the list is empty, as [].
            for (const std::string& file : error.files)
                files.push_back(lossy_utf8(file));
            out["files"] = std::move(files);
        }
        if (carries_message(error.kind))
            out["message"] = lossy_utf8(error.message);
        return to_json_text(out);
    } catch (...) {
        // A fixed literal in the same shape as a normal error of kind Other, so a reader of the
        // JSON needs no special case.
        return R"({"kind":"other","message":"failed to serialize git error"})";
    }
}

}  // namespace vd
