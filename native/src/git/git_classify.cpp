#include "git/git_classify.hpp"

#include <algorithm>

#include "common/text.hpp"

namespace vd {
namespace {

enum class Applies { Always, PushOnly, NotPush };

// A rule matches when the run fits `applies`, the text holds one of `phrases`, and (when
// `also` is not empty) one of `also` as well.
struct Rule {
    GitErrorKind kind;
    Applies applies;
    std::vector<std::string_view> phrases;
    std::vector<std::string_view> also = {};
};

// First match wins; the order is part of the behaviour (a rejected push that also says
// "non-fast-forward" is a rejected push; "would be overwritten" beats "conflict").
const Rule kRules[] = {
    // git marks a ref the remote itself turned down "[remote rejected]" (a hook, a protected
    // branch, an unpacker that hit a size limit or a permission); one it refused to send because
    // the remote moved on is "[rejected]" with "fetch first" or "non-fast-forward". Only the
    // second is mended by pulling, so the first is looked for before the plain "rejected".
    Rule{GitErrorKind::RemoteRejected, Applies::PushOnly, {"[remote rejected]"}},
    Rule{GitErrorKind::PushRejected,
         Applies::PushOnly,
         {"rejected", "non-fast-forward", "updates were rejected"}},
    Rule{GitErrorKind::Diverged, Applies::Always, {"not possible to fast-forward"}},
    Rule{GitErrorKind::Diverged, Applies::Always, {"refusing to merge unrelated histories"}},
    Rule{GitErrorKind::Diverged, Applies::NotPush, {"non-fast-forward"}},
    // Also covers "untracked working tree files would be overwritten by merge".
    Rule{GitErrorKind::WorkingTreeDirty,
         Applies::Always,
         {"would be overwritten", "local changes to the following files"}},
    Rule{GitErrorKind::MergeConflict, Applies::Always, {"conflict"}, {"merge", "automatic"}},
    Rule{GitErrorKind::NoUpstream, Applies::Always, {"no upstream", "no tracking information"}},
    // A remote that is not there or will not have this user: no retry helps, unlike a network
    // failure. git's local and ssh transports say "does not appear to be a git repository" for
    // a path that does not exist; HTTP says "repository '<url>' not found" or names the status.
    Rule{GitErrorKind::RemoteAccess,
         Applies::Always,
         {"does not appear to be a git repository", "repository not found", "authentication failed",
          "permission denied (", "permission denied, please try again",
          "host key verification failed", "could not read username", "could not read password",
          "the requested url returned error: 401", "the requested url returned error: 403",
          "the requested url returned error: 404"}},
    Rule{GitErrorKind::RemoteAccess, Applies::Always, {"fatal: repository '"}, {"' not found"}},
    // Name resolution, connecting and a stalled transfer (curl's "Operation too slow" is the
    // speed floor the runner sets) in the wordings of git's HTTP transport (curl's) and of ssh;
    // "could not read from remote repository" closes every other failed ssh transport.
    Rule{GitErrorKind::Network,
         Applies::Always,
         {"could not resolve", "name or service not known", "temporary failure in name resolution",
          "connection refused", "connection timed out", "timed out", "couldn't connect to server",
          "failed to connect", "no route to host", "network is unreachable", "connection reset",
          "operation too slow", "rpc failed", "the remote end hung up unexpectedly",
          "could not read from remote repository"}},
};

bool holds_any(std::string_view text, const std::vector<std::string_view>& phrases) {
    return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view phrase) {
        return text.find(phrase) != std::string_view::npos;
    });
}

bool applies_to(Applies applies, bool is_push) {
    switch (applies) {
        case Applies::PushOnly:
            return is_push;
        case Applies::NotPush:
            return !is_push;
        case Applies::Always:
            break;
    }
    return true;
}

// git's own frame around a push report: where it pushed, that some refs failed, and the advice
// of its hints, which speaks of fetching and pulling.
bool is_push_frame(std::string_view line) {
    return line == "remote:" || starts_with(line, "To ") || starts_with(line, "hint:") ||
           starts_with(line, "error: failed to push some refs");
}

// The remote's words in a push report: its "remote:" lines and the refs it turned down, each
// trimmed (git pads the remote's lines with blanks), without git's frame; the whole text when
// nothing else is left.
std::string remote_refusal_lines(std::string_view stderr_text) {
    std::string out;
    for_each_line(stderr_text, [&](std::string_view line) {
        // A line the remote rewrote in place (progress) shows its last state only.
        if (const size_t cr = line.rfind('\r'); cr != std::string_view::npos)
            line.remove_prefix(cr + 1);
        line = trim_whitespace(line);
        if (!line.empty() && !is_push_frame(line)) {
            if (!out.empty())
                out.push_back('\n');
            out.append(line);
        }
        return false;
    });
    return out.empty() ? std::string(trim_whitespace(stderr_text)) : out;
}

GitError make_error(GitErrorKind kind, std::string message, std::string_view stderr_text) {
    switch (kind) {
        case GitErrorKind::RemoteRejected:
            return GitError::remote_rejected(remote_refusal_lines(stderr_text));
        case GitErrorKind::WorkingTreeDirty:
            return GitError::working_tree_dirty({}, std::move(message));
        case GitErrorKind::MergeConflict:
            return GitError::merge_conflict({});
        case GitErrorKind::Network:
            return GitError::network(std::move(message));
        case GitErrorKind::RemoteAccess:
            return GitError::remote_access(std::move(message));
        case GitErrorKind::Other:
            return GitError::other(std::move(message));
        default:
            return GitError{kind, {}, {}};
    }
}

}  // namespace

std::string lower_for_matching(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if (text.substr(i, 3) == "\xE2\x84\xAA") {  // U+212A KELVIN SIGN
            out.push_back('k');
            i += 2;
        } else if (text.substr(i, 2) == "\xC4\xB0") {  // U+0130
            out += "i\xCC\x87";
            i += 1;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

GitError classify_git_stderr(const std::vector<std::string>& args, std::string_view stderr_text) {
    const bool is_push = std::find(args.begin(), args.end(), "push") != args.end();
    const std::string lowered = lower_for_matching(stderr_text);
    std::string message(trim_whitespace(stderr_text));
    for (const Rule& rule : kRules) {
        if (!applies_to(rule.applies, is_push) || !holds_any(lowered, rule.phrases))
            continue;
        if (!rule.also.empty() && !holds_any(lowered, rule.also))
            continue;
        return make_error(rule.kind, std::move(message), stderr_text);
    }
    return GitError::other(std::move(message));
}

}  // namespace vd
