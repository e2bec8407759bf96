/*
 * Feeds git error texts to classify_git_stderr and checks which GitErrorKind comes back, without
 * running git or needing a repository. One table, kCases, serves two tests: the first compares
 * kinds row by row, the second collects the kinds the table yields, adds those listed as raised by
 * commands and checks them against kAllGitErrorKinds. A new kind in that list therefore needs a
 * row in one of the two tables. The remaining tests pin down how a message is trimmed and cut, how
 * an error becomes JSON, and how first output lines and counts are read.
 */
#include <gtest/gtest.h>

#include <set>

#include "git/git_classify.hpp"
#include "git/git_error.hpp"
#include "git/git_text.hpp"

namespace vd {
namespace {

struct ClassifyCase {
    const char* name;
    // The arguments after the program name. They matter as much as the text: "rejected" is
    // PushRejected under push, while "rejected by the hook" under pull is Other. The row with
    // {"stash", "push", "--include-untracked"} counts as a push too, so the word need not come
    // first.
    std::vector<std::string> args;
    std::string stderr_text;
    GitErrorKind kind;
};

// These lists and the texts below are copied into kCases while the program starts. Objects in one
// source file are initialized from top to bottom, so they have to stay above the table.
const std::vector<std::string> kPush = {"push"};
const std::vector<std::string> kPull = {"pull", "--ff-only"};

// Push reports as git 2.39 wrote them against a bare remote on disk (the blanks after a remote's
// line are git's own), and as hosting services' hooks word theirs.
const std::string kHookDeclined =
    "remote: Protected branch: main cannot be pushed to directly.        \n"
    "remote: Open a merge request instead.        \n"
    "To /tmp/gt54/r.git\n"
    " ! [remote rejected] main -> main (pre-receive hook declined)\n"
    "error: failed to push some refs to '/tmp/gt54/r.git'\n";
// The plain word "rejected" occurs here too, inside "[remote rejected]". The expected kind is
// RemoteRejected, so the remote's refusal has to be recognised before the general push rule, which
// would answer PushRejected and lose the hook's lines.
const std::string kUpdateHookDeclined =
    "remote: update hook: refs/heads/main is locked        \n"
    "remote: error: hook declined to update refs/heads/main        \n"
    "To /tmp/gt54/r.git\n"
    " ! [remote rejected] main -> main (hook declined)\n"
    "error: failed to push some refs to '/tmp/gt54/r.git'\n";
const std::string kProtectedBranch =
    "remote: error: GH006: Protected branch update failed for refs/heads/main.        \n"
    "remote: error: Changes must be made through a pull request.        \n"
    "To github.com:verdalune/handbook.git\n"
    " ! [remote rejected] main -> main (protected branch hook declined)\n"
    "error: failed to push some refs to 'github.com:verdalune/handbook.git'\n";
// No hook is named: the bracket says "unpacker error". A rule that looked for "hook declined"
// alone would miss this text and the next one, so what they share with the hook texts, "[remote
// rejected]", is the part that holds for all of them.
const std::string kSizeLimit =
    "remote: fatal: pack exceeds maximum allowed size        \n"
    "error: remote unpack failed: unpack-objects abnormal exit\n"
    "To /tmp/gt54/r.git\n"
    " ! [remote rejected] main -> main (unpacker error)\n"
    "error: failed to push some refs to '/tmp/gt54/r.git'\n";
// A user who may read the remote's folder but not write to it.
const std::string kNoWritePermission =
    "error: remote unpack failed: unable to create temporary object directory\n"
    "To /tmp/gt54/perm/r.git\n"
    " ! [remote rejected] main -> main (unpacker error)\n"
    "error: failed to push some refs to '/tmp/gt54/perm/r.git'\n";
const std::string kFetchFirst =
    "To /tmp/gt54/r.git\n"
    " ! [rejected]        main -> main (fetch first)\n"
    "error: failed to push some refs to '/tmp/gt54/r.git'\n"
    "hint: Updates were rejected because the remote contains work that you do\n"
    "hint: not have locally. This is usually caused by another repository pushing\n"
    "hint: to the same ref. You may want to first integrate the remote changes\n"
    "hint: (e.g., 'git pull ...') before pushing again.\n"
    "hint: See the 'Note about fast-forwards' in 'git push --help' for details.\n";
// "non-fast-forward" is also a phrase for Diverged: the fetch row in the table, with "! [rejected]
// main (non-fast-forward)", expects that. Under push the same phrase must give PushRejected, so
// the push rule has to decide first.
const std::string kNonFastForward =
    "To /tmp/gt54/r.git\n"
    " ! [rejected]        main -> main (non-fast-forward)\n"
    "error: failed to push some refs to '/tmp/gt54/r.git'\n"
    "hint: Updates were rejected because the tip of your current branch is behind\n"
    "hint: its remote counterpart. Integrate the remote changes (e.g.\n"
    "hint: 'git pull ...') before pushing again.\n"
    "hint: See the 'Note about fast-forwards' in 'git push --help' for details.\n";
// A push that fails without the word "rejected", so the push rules pass it over and it ends as
// RemoteAccess. "Permission to ... denied to" is not the phrase "Permission denied"; the 403 at
// the end is enough by itself, as the shorter row with only a fatal line shows.
const std::string kHttpPermission =
    "remote: Permission to verdalune/handbook.git denied to grace.\n"
    "fatal: unable to access 'https://github.com/verdalune/handbook.git/': The requested URL "
    "returned error: 403\n";

// The rules in their order; each row names what it shows.
const ClassifyCase kCases[] = {
    {"push: pre-receive hook declined", kPush, kHookDeclined, GitErrorKind::RemoteRejected},
    {"push: update hook declined", kPush, kUpdateHookDeclined, GitErrorKind::RemoteRejected},
    {"push: protected branch", kPush, kProtectedBranch, GitErrorKind::RemoteRejected},
    {"push: size limit", kPush, kSizeLimit, GitErrorKind::RemoteRejected},
    {"push: no permission to write the remote", kPush, kNoWritePermission,
     GitErrorKind::RemoteRejected},
    {"push: fetch first", kPush, kFetchFirst, GitErrorKind::PushRejected},
    {"push: non-fast-forward, real", kPush, kNonFastForward, GitErrorKind::PushRejected},
    {"rejected push", kPush,
     " ! [rejected]        main -> main (fetch first)\nerror: failed to push some refs",
     GitErrorKind::PushRejected},
    {"push: non-fast-forward", kPush, "hint: Updates were rejected ... non-fast-forward",
     GitErrorKind::PushRejected},
    {"push: rejected beats conflict and network", kPush,
     "rejected: merge conflict, connection refused", GitErrorKind::PushRejected},
    {"stash push counts as a push",
     {"stash", "push", "--include-untracked"},
     "rejected",
     GitErrorKind::PushRejected},
    {"pull: rejected alone decides nothing", kPull, "rejected by the hook", GitErrorKind::Other},
    {"cannot fast-forward", kPull, "fatal: Not possible to fast-forward, aborting.",
     GitErrorKind::Diverged},
    {"unrelated histories",
     {"pull", "--no-rebase"},
     "fatal: refusing to merge unrelated histories",
     GitErrorKind::Diverged},
    {"non-fast-forward outside a push",
     {"fetch"},
     "! [rejected] main (non-fast-forward)",
     GitErrorKind::Diverged},
    {"local changes", kPull,
     "error: Your local changes to the following files would be overwritten by merge:",
     GitErrorKind::WorkingTreeDirty},
    {"untracked files in the way", kPull,
     "error: The following untracked working tree files would be overwritten by merge:\n\tx",
     GitErrorKind::WorkingTreeDirty},
    {"overwritten beats conflict", kPull, "would be overwritten; merge conflict",
     GitErrorKind::WorkingTreeDirty},
    {"conflict and merge",
     {"stash", "pop"},
     "CONFLICT (content): Merge conflict in a.md",
     GitErrorKind::MergeConflict},
    {"conflict and automatic", kPull, "conflict; automatic resolution failed",
     GitErrorKind::MergeConflict},
    {"conflict alone", kPull, "a conflict of interests", GitErrorKind::Other},
    {"no upstream", kPush, "fatal: The current branch main has no upstream branch.",
     GitErrorKind::NoUpstream},
    {"no tracking information", kPull, "There is no tracking information for the current branch.",
     GitErrorKind::NoUpstream},
    {"unknown host", kPull, "fatal: unable to access 'https://x/': Could not resolve host: x",
     GitErrorKind::Network},
    {"refused", kPull, "ssh: connect to host 127.0.0.1 port 1: Connection refused",
     GitErrorKind::Network},
    {"connection timed out", kPull, "Connection timed out", GitErrorKind::Network},
    {"timed out", kPull, "operation timed out", GitErrorKind::Network},
    {"authentication", kPull, "fatal: Authentication failed for 'https://x/'",
     GitErrorKind::RemoteAccess},
    {"ssh key refused", kPull,
     "git@x: Permission denied (publickey).\r\nfatal: Could not read from remote repository.",
     GitErrorKind::RemoteAccess},
    {"ssh password refused", kPull, "Permission denied, please try again.",
     GitErrorKind::RemoteAccess},
    {"local permission is no remote's refusal", kPull,
     "error: unable to create file a.md: Permission denied", GitErrorKind::Other},
    {"missing repository", kPull, "remote: Repository not found.", GitErrorKind::RemoteAccess},
    {"http: repository not found", kPull,
     "fatal: repository 'http://127.0.0.1:8080/nope.git/' not found", GitErrorKind::RemoteAccess},
    {"http: permission denied to the user", kPush, kHttpPermission, GitErrorKind::RemoteAccess},
    {"http: forbidden", kPush,
     "fatal: unable to access 'https://h/x/': The requested URL returned error: 403",
     GitErrorKind::RemoteAccess},
    {"http: credentials wanted, prompts off", kPull,
     "fatal: could not read Username for 'https://h': terminal prompts disabled",
     GitErrorKind::RemoteAccess},
    {"ssh: unknown host key", kPull,
     "Host key verification failed.\nfatal: Could not read from remote repository.",
     GitErrorKind::RemoteAccess},
    {"remote folder gone", kPush,
     "fatal: '/media/usb/docs.git' does not appear to be a git repository\n"
     "fatal: Could not read from remote repository.\n\n"
     "Please make sure you have the correct access rights\nand the repository exists.",
     GitErrorKind::RemoteAccess},
    {"no such remote", kPull, "fatal: 'origin' does not appear to be a git repository",
     GitErrorKind::RemoteAccess},
    {"http: cannot connect", kPull,
     "fatal: unable to access 'http://127.0.0.1:1/x/': Couldn't connect to server",
     GitErrorKind::Network},
    {"http: failed to connect", kPull,
     "fatal: unable to access 'https://h/x/': Failed to connect to h port 443 after 2 ms",
     GitErrorKind::Network},
    {"http: the speed floor", kPull,
     "error: RPC failed; curl 28 Operation too slow. Less than 1000 bytes/sec transferred the "
     "last 60 seconds\nfatal: expected flush after ref listing",
     GitErrorKind::Network},
    {"ssh: unknown host name", kPull,
     "ssh: Could not resolve hostname nowhere: Name or service not known\r\n"
     "fatal: Could not read from remote repository.\n\n"
     "Please make sure you have the correct access rights\nand the repository exists.",
     GitErrorKind::Network},
    {"name resolution down", kPull,
     "fatal: unable to access 'https://h/': Could not resolve host: h (Temporary failure in name "
     "resolution)",
     GitErrorKind::Network},
    {"ssh: no route", kPush, "ssh: connect to host 10.0.0.9 port 22: No route to host",
     GitErrorKind::Network},
    {"ssh: network unreachable", kPull, "ssh: connect to host h port 22: Network is unreachable",
     GitErrorKind::Network},
    {"connection reset", kPull,
     "fatal: unable to access 'https://h/': Recv failure: Connection reset by peer",
     GitErrorKind::Network},
    {"hung up", kPush, "fatal: the remote end hung up unexpectedly", GitErrorKind::Network},
    {"anything else", kPull, "fatal: not a git repository", GitErrorKind::Other},
};

// Two pairs of rows show how close the rules lie. "Could not read from remote repository" after a
// failed host key check is RemoteAccess, yet the same line after "Could not resolve hostname" is
// Network, so the network phrase wins there. "Permission denied (publickey)" is RemoteAccess,
// while "unable to create file a.md: Permission denied" is Other, because it concerns the local
// disk.
TEST(GitClassifier, FirstMatchingRuleDecides) {
    for (const ClassifyCase& c : kCases) {
        EXPECT_EQ(classify_git_stderr(c.args, c.stderr_text).kind, c.kind) << c.name;
    }
}

// Kinds no git text gives: a command raises them, and its own test provokes them.
const std::pair<GitErrorKind, const char*> kRaisedByCommands[] = {
    {GitErrorKind::OutsideChanges,
     "git_reset_to_remote with code changed outside the docs (stash_reset_test)"},
    {GitErrorKind::OutsideConflicts, "git_pull with README.md in conflict (sync_test)"},
    {GitErrorKind::StashKept,
     "git_set_aside_and_pull whose files clash with the pull (set_aside_test)"},
    {GitErrorKind::Cancelled, "git_cancel during a push or pull (cancel_test)"},
};

TEST(GitClassifier, EveryKindHasAProvokingCase) {
    std::set<GitErrorKind> seen;
    for (const ClassifyCase& c : kCases)
        seen.insert(classify_git_stderr(c.args, c.stderr_text).kind);
    for (const auto& [kind, where] : kRaisedByCommands) {
        // The two tables must not overlap. If a git text starts to yield Cancelled, say, its entry
        // in kRaisedByCommands is no longer true and this fails; listing a kind twice there fails
        // as well, since the first pass has already inserted it.
        EXPECT_FALSE(seen.contains(kind)) << git_error_kind_name(kind) << " comes from git's text";
        seen.insert(kind);
    }
    for (GitErrorKind kind : kAllGitErrorKinds)
        EXPECT_TRUE(seen.contains(kind)) << "no case provokes " << git_error_kind_name(kind);
}

// Case is folded by character, not by byte: folding ASCII letters alone would leave the Kelvin
// sign's three bytes in place and the phrase would not be found. The last literal is split before
// "ed" because e and d are hexadecimal digits, which C++ would otherwise read as part of the \xB0
// escape.
TEST(GitClassifier, PhrasesMatchInAnyLetterCase) {
    EXPECT_EQ(classify_git_stderr(kPull, "NOT POSSIBLE TO FAST-FORWARD").kind,
              GitErrorKind::Diverged);
    // KELVIN SIGN lower-cases to "k": "no tracKing information".
    EXPECT_EQ(classify_git_stderr(kPull, "no trac\xE2\x84\xAAing information").kind,
              GitErrorKind::NoUpstream);
    // Capital I with dot lower-cases to "i" + combining dot, which is not the phrase's "i".
    EXPECT_EQ(classify_git_stderr(kPull,
                                  "Permission den\xC4\xB0"
                                  "ed")
                  .kind,
              GitErrorKind::Other);
}

TEST(GitClassifier, MessageIsTheTrimmedTextAndOnlyCarriedKindsKeepIt) {
    EXPECT_EQ(classify_git_stderr(kPull, "\n  Could not resolve host: x \n"),
              GitError::network("Could not resolve host: x"));
    // The first three bytes are an em space, so trimming covers Unicode blanks as well as ASCII
    // ones. Text that is blank throughout matches no rule and becomes Other with an empty message,
    // not a success.
    EXPECT_EQ(classify_git_stderr(kPull, "\xE2\x80\x83 \t\n"), GitError::other(""));
    EXPECT_EQ(classify_git_stderr(kPull, " would be overwritten "),
              GitError::working_tree_dirty({}, "would be overwritten"));
    // MergeConflict and PushRejected have no message to fill: the text serves to find the kind and
    // is then dropped.
    EXPECT_EQ(classify_git_stderr(kPull, "merge conflict"), GitError::merge_conflict({}));
    EXPECT_EQ(classify_git_stderr(kPush, "rejected"), GitError::push_rejected());
}

// What the publish dialog shows under its own sentence: the remote's lines and the refused ref,
// without git's frame (where it pushed, that it failed) or hints that would advise a pull.
TEST(GitClassifier, ARemoteRefusalCarriesTheRemotesOwnLines) {
    // Five lines go in and three come out. "To ..." and "error: failed to push some refs" are
    // dropped, the padding after the remote's lines is cut, and the blank before "!" goes too.
    EXPECT_EQ(
        classify_git_stderr(kPush, kHookDeclined),
        GitError::remote_rejected("remote: Protected branch: main cannot be pushed to directly.\n"
                                  "remote: Open a merge request instead.\n"
                                  "! [remote rejected] main -> main (pre-receive hook declined)"));
    // A line is not dropped merely for starting with "error:". The unpack failure stays because it
    // gives the reason, while the closing "failed to push some refs" goes, which leaves two of the
    // four lines.
    EXPECT_EQ(classify_git_stderr(kPush, kNoWritePermission).message,
              "error: remote unpack failed: unable to create temporary object directory\n"
              "! [remote rejected] main -> main (unpacker error)");
    // Empty remote lines go; a line the remote rewrote in place keeps its last state.
    EXPECT_EQ(classify_git_stderr(kPush,
                                  "remote:        \nremote: Checking 0%\rremote: Checking done\n"
                                  " ! [remote rejected] main -> main (hook declined)\n")
                  .message,
              "remote: Checking done\n! [remote rejected] main -> main (hook declined)");
}

// The texts are compared as strings, so the order kind, files, message is part of the contract. An
// empty list is still written for a kind that has files: merge_conflict({}) gives "files":[],
// while diverged has no such member at all.
TEST(GitErrorJson, MembersInOrderAndOnlyThoseTheKindCarries) {
    // The last pair holds the byte FF, which is not valid UTF-8. It comes out as EF BF BD, the
    // replacement character, so a message with broken bytes still gives valid JSON. Its expected
    // text is an ordinary literal because a raw one would not turn \xEF into a byte.
    const std::pair<GitError, std::string> cases[] = {
        {GitError::diverged(), R"({"kind":"diverged"})"},
        {GitError::working_tree_dirty({"a b.md", "\"q\".txt"}, "m"),
         R"({"kind":"working_tree_dirty","files":["a b.md","\"q\".txt"],"message":"m"})"},
        {GitError::merge_conflict({}), R"({"kind":"merge_conflict","files":[]})"},
        {GitError::remote_rejected("remote: no"),
         R"({"kind":"remote_rejected","message":"remote: no"})"},
        {GitError::push_rejected(), R"({"kind":"push_rejected"})"},
        {GitError::no_upstream(), R"({"kind":"no_upstream"})"},
        {GitError::network("offline"), R"({"kind":"network","message":"offline"})"},
        {GitError::remote_access("gone"), R"({"kind":"remote_access","message":"gone"})"},
        {GitError::outside_changes({"src/a.c"}, "m"),
         R"({"kind":"outside_changes","files":["src/a.c"],"message":"m"})"},
        {GitError::outside_conflicts({"README.md"}, "m"),
         R"({"kind":"outside_conflicts","files":["README.md"],"message":"m"})"},
        {GitError::stash_kept({"src/a.c"}, "m"),
         R"({"kind":"stash_kept","files":["src/a.c"],"message":"m"})"},
        {GitError::cancelled("stopped"), R"({"kind":"cancelled","message":"stopped"})"},
        {GitError::other("bad \xFF byte"),
         "{\"kind\":\"other\",\"message\":\"bad \xEF\xBF\xBD byte\"}"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(git_error_json(error), text);
}

// Finds the first line that is not blank and trims it, a closing \r included; when there is none,
// the fallback is returned, "Up to date" unless the caller passes another.
TEST(GitText, FirstOutputLine) {
    EXPECT_EQ(first_output_line("\n   \nUpdating 1..2\r\nFast-forward\n"), "Updating 1..2");
    EXPECT_EQ(first_output_line("  padded line  "), "padded line");
    EXPECT_EQ(first_output_line(""), "Up to date");
    EXPECT_EQ(first_output_line("\r\n \t\n"), "Up to date");
    EXPECT_EQ(first_output_line("", "ok"), "ok");
}

// Blanks around the number and a single plus are accepted; other characters spoil the whole text,
// so "1x" gives no value, not 1.
TEST(GitText, Counts) {
    EXPECT_EQ(parse_count("12\n"), 12u);
    EXPECT_EQ(parse_count(" +7 "), 7u);
    // The largest 32-bit unsigned value still parses. One more, 4294967296, is in the list below
    // and must fail rather than wrap round to 0.
    EXPECT_EQ(parse_count("4294967295"), 4294967295u);
    for (const char* bad : {"", "4294967296", "-1", "+", "++1", "1x", "x"})
        EXPECT_FALSE(parse_count(bad).has_value()) << bad;
}

}  // namespace
}  // namespace vd
