#include "git/git_error.hpp"

#include "common/json.hpp"
#include "common/utf8.hpp"

namespace vd {

std::string_view git_error_kind_name(GitErrorKind kind) {
    switch (kind) {
        case GitErrorKind::Diverged:
            return "diverged";
        case GitErrorKind::WorkingTreeDirty:
            return "working_tree_dirty";
        case GitErrorKind::MergeConflict:
            return "merge_conflict";
        case GitErrorKind::PushRejected:
            return "push_rejected";
        case GitErrorKind::NoUpstream:
            return "no_upstream";
        case GitErrorKind::Network:
            return "network";
        case GitErrorKind::Other:
            break;
    }
    return "other";
}

bool carries_files(GitErrorKind kind) {
    return kind == GitErrorKind::WorkingTreeDirty || kind == GitErrorKind::MergeConflict;
}

bool carries_message(GitErrorKind kind) {
    return kind == GitErrorKind::WorkingTreeDirty || kind == GitErrorKind::Network ||
           kind == GitErrorKind::Other;
}

std::string git_error_json(const GitError& error) {
    try {
        Json out = Json::object();
        out["kind"] = git_error_kind_name(error.kind);
        if (carries_files(error.kind)) {
            Json files = Json::array();
            for (const std::string& file : error.files)
                files.push_back(lossy_utf8(file));
            out["files"] = std::move(files);
        }
        if (carries_message(error.kind))
            out["message"] = lossy_utf8(error.message);
        return to_json_text(out);
    } catch (...) {
        return R"({"kind":"other","message":"failed to serialize git error"})";
    }
}

}  // namespace vd
