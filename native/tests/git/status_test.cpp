/*
 * Runs the git query commands against throwaway repositories and compares their answers with
 * literal JSON. The tests build a state with real git, call a command through the small wrappers
 * below, and mostly match the dumped text, so key order counts as much as the values. The answers
 * under test are the docs status, the ahead and behind counts, the merge state, and the
 * uncommitted files behind a docs entry. Paths in them are relative to the project's docs folder,
 * even when the project lies deeper in the repository.
 */
#include <gtest/gtest.h>

#include <set>

#include "git_test_helpers.hpp"
#include "support/commands.hpp"
#include "support/git_env.hpp"
#include "support/git_fixture.hpp"

namespace vd {
namespace {

using test::call;
using test::git;
using test::TempDir;
using test::write_file;

Json root_args(const std::string& root) {
    return Json{{"projectRoot", root}};
}

// The result is dereferenced unchecked, so this fits calls that are expected to succeed. With
// fetch set, the command contacts the remote before counting.
std::string sync(const std::string& root, bool fetch) {
    return call("git_sync_status", Json{{"projectRoot", root}, {"fetch", fetch}})->dump();
}

std::string merge_state(const std::string& root) {
    return call("git_merge_state", root_args(root))->dump();
}

// Members are constructed in declaration order, so the git environment is in place before the
// temporary folder and before a test body creates a repository.
class GitStatusTest : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
    TempDir tmp;
};

TEST_F(GitStatusTest, OddNamesUnderTheDocsAndNothingOutside) {
    test::git_init(tmp / "repo");
    // These names break a parser of git's plain output: it quotes spaces, quotes, tabs, newlines
    // and non-ASCII bytes, and " -> " is also how it prints a rename. The nested page has to come
    // back as a file, not as its untracked folder.
    const std::set<std::string> names = {"with space.md",  "quote\"d.md",  "caf\xC3\xA9.md",
                                         "a -> b.md",      "tab\there.md", "new\nline.md",
                                         "deep/er/page.md"};
    for (const std::string& name : names)
        write_file(tmp / "repo/.project/docs/" + name, "x\n");
    write_file(tmp / "repo/src/main.c", "int main;\n");
    // The folder name starts with "docs", so matching on a bare string prefix would wrongly let
    // this file in.
    write_file(tmp / "repo/.project/docs2/not-docs.md", "x\n");

    const Json entries = *call("git_status", root_args(tmp / "repo"));
    std::set<std::string> listed;
    for (const Json& entry : entries) {
        EXPECT_EQ(entry["code"], "??");
        listed.insert(entry["rel_path"].get<std::string>());
    }
    EXPECT_EQ(listed, names);
    // The set above swallows duplicates; comparing the raw count catches a path that is listed
    // twice.
    EXPECT_EQ(entries.size(), names.size());
}

// With -z, git prints a rename as the new path followed by the old one in a field of its own. A
// reader that does not consume that second field would turn it into another entry. The code "R "
// keeps its trailing blank: renamed in the index, unchanged in the working tree.
TEST_F(GitStatusTest, StagedRenameIsListedOnceUnderItsNewPath) {
    test::GitRemotes remotes;
    git(remotes.mine, {"mv", ".project/docs/index.md", ".project/docs/home page.md"});
    EXPECT_EQ(call("git_status", root_args(remotes.mine))->dump(),
              R"([{"rel_path":"home page.md","code":"R "}])");
}

// Git names the page sub/proj/.project/docs/page.md, counted from the repository root, and the
// expected answer is just page.md. The docs of the enclosing repository and the project's own
// notes.txt must both stay out.
TEST_F(GitStatusTest, SubfolderProjectSeesOnlyItsOwnDocs) {
    test::git_init(tmp / "repo");
    write_file(tmp / "repo/.project/docs/top.md", "top\n");
    write_file(tmp / "repo/sub/proj/.project/docs/page.md", "page\n");
    write_file(tmp / "repo/sub/proj/notes.txt", "notes\n");
    EXPECT_EQ(call("git_status", root_args(tmp / "repo/sub/proj"))->dump(),
              R"([{"rel_path":"page.md","code":"??"}])");
}

TEST_F(GitStatusTest, OutsideAWorkingTree) {
    test::make_dirs(tmp / "plain");
    // Keeps git from searching this folder and those above it for a repository; otherwise a
    // temporary folder that happens to lie inside a working tree would make the calls below
    // succeed.
    test::ScopedEnv ceiling("GIT_CEILING_DIRECTORIES", tmp.path().c_str());
    auto status = call("git_status", root_args(tmp / "plain"));
    ASSERT_FALSE(status.ok());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of git's sentence is left open.
    EXPECT_EQ(status.error().text.rfind(
                  "git status --porcelain=v1 -z -uall -- .project/docs: fatal: not a git", 0),
              0u)
        << status.error().text;
    // Unlike git_status, the sync status does not fail here: it falls back to the branch name
    // "HEAD", no upstream and zero counts.
    EXPECT_EQ(sync(tmp / "plain", false),
              R"({"branch":"HEAD","upstream":null,"ahead":0,"behind":0,"fetched":false,)"
              R"("fetch_error":null})");
    EXPECT_EQ(merge_state(tmp / "plain"), R"({"in_progress":false,"conflicting_files":[]})");
}

// What a delete would take that git's history cannot give back: the page, or the folder of its
// sub-pages, untracked, ignored or changed since the last commit; nothing beside it.
TEST_F(GitStatusTest, UncommittedFilesOfADocsEntry) {
    test::GitRemotes remotes;
    const std::string docs = remotes.mine + "/.project/docs/";
    // Asks about one docs entry at a time, with a path relative to the docs folder.
    const auto uncommitted = [&](const std::string& rel) {
        return call("git_uncommitted_files", Json{{"projectRoot", remotes.mine}, {"relPath", rel}})
            ->dump();
    };
    // The page and its sub-page are committed, so they stay out of the answers until something
    // uncommitted joins them.
    remotes.commit_file(remotes.mine, ".project/docs/guide.md", "# Guide\n", "guide");
    remotes.commit_file(remotes.mine, ".project/docs/guide/step.md", "# Step\n", "step");
    remotes.commit_file(remotes.mine, ".gitignore", "*.draft\n", "ignore drafts");
    // Shares the beginning "guide" with guide.md and guide/, so it would show up in their answers
    // if paths were matched by prefix.
    write_file(docs + "guide-two.md", "a sibling, never committed\n");
    // Carries the name of index.md inside a hidden temporary name; the answer for index.md must
    // remain empty all the same.
    write_file(docs + ".index.md.0123456789abcdef.tmp", "a save in progress\n");
    EXPECT_EQ(uncommitted("index.md"), "[]");
    EXPECT_EQ(uncommitted("guide.md"), "[]");

    write_file(docs + "index.md", "edited, not committed\n");
    // The blank before M is part of the code: nothing staged, but the working copy differs.
    EXPECT_EQ(uncommitted("index.md"), R"([{"rel_path":"index.md","code":" M"}])");
    write_file(docs + "guide/notes.draft", "ignored\n");
    write_file(docs + "guide/deeper/new.md", "untracked\n");
    // The committed step.md is absent. The ignored draft is present with "!!", because git holds
    // no copy of it either.
    const std::string below =
        R"([{"rel_path":"guide/deeper/new.md","code":"??"},{"rel_path":"guide/notes.draft","code":"!!"}])";
    EXPECT_EQ(uncommitted("guide.md"), below);
    // Naming the folder gives the same list as naming its page, since guide.md itself is
    // unchanged.
    EXPECT_EQ(uncommitted("guide/"), below);
    EXPECT_EQ(uncommitted("guide-two.md"), R"([{"rel_path":"guide-two.md","code":"??"}])");

    test::make_dirs(tmp / "plain");
    test::ScopedEnv ceiling("GIT_CEILING_DIRECTORIES", tmp.path().c_str());
    // Without a repository the call has to fail: an empty list would read like a page with nothing
    // uncommitted.
    EXPECT_FALSE(
        call("git_uncommitted_files", Json{{"projectRoot", tmp / "plain"}, {"relPath", "a.md"}})
            .ok());
}

// Builds the expected sync answer. The keys are added in the order the command writes them,
// because the comparison is on text. A null upstream becomes JSON null, and fetch_error is fixed
// to null, so a failed fetch has to be checked field by field instead.
std::string sync_text(const char* branch, const char* upstream, int ahead, int behind,
                      bool fetched = false) {
    Json out = Json::object();
    out["branch"] = branch;
    out["upstream"] = upstream ? Json(upstream) : Json(nullptr);
    out["ahead"] = ahead;
    out["behind"] = behind;
    out["fetched"] = fetched;
    out["fetch_error"] = nullptr;
    return out.dump();
}

// Each side mixes docs commits with others: mine has one of two, theirs two of three. Ahead and
// behind must therefore be 1 and 2, not 2 and 3.
TEST_F(GitStatusTest, AheadAndBehindCountOnlyDocsCommits) {
    test::GitRemotes remotes;
    remotes.commit_file(remotes.mine, ".project/docs/mine.md", "m\n", "mine docs");
    remotes.commit_file(remotes.mine, "src/code.c", "c\n", "mine code");
    remotes.commit_file(remotes.theirs, ".project/docs/theirs.md", "t\n", "theirs docs 1");
    remotes.commit_file(remotes.theirs, ".project/docs/theirs.md", "t2\n", "theirs docs 2");
    remotes.commit_file(remotes.theirs, "README.md", "r\n", "theirs readme");
    remotes.push(remotes.theirs);

    // Has to run before the fetching call. The local origin/main does not know the pushed commits
    // yet, so behind is still 0; the next call fetches and finds 2.
    EXPECT_EQ(sync(remotes.mine, false), sync_text("main", "origin/main", 1, 0));
    EXPECT_EQ(sync(remotes.mine, true), sync_text("main", "origin/main", 1, 2, true));
}

TEST_F(GitStatusTest, UnreachableRemoteKeepsTheLastKnownCounts) {
    test::GitRemotes remotes;
    remotes.commit_file(remotes.mine, ".project/docs/mine.md", "m\n", "mine docs");
    // Changing the URL leaves the branch's upstream setting and the local origin/main untouched,
    // so the counts can still be worked out while the fetch itself fails.
    git(remotes.mine, {"remote", "set-url", "origin", "ssh://127.0.0.1:1/x"});
    const Json answer = test::json(sync(remotes.mine, true));
    EXPECT_EQ(answer["upstream"], "origin/main");
    EXPECT_EQ(answer["ahead"], 1);
    EXPECT_EQ(answer["fetched"], false);
    // Reading the value as a string also demands that it is not null. The text starts with the git
    // command that failed.
    const std::string error = answer["fetch_error"].get<std::string>();
    EXPECT_EQ(error.rfind("git fetch --quiet: ", 0), 0u) << error;
}

TEST_F(GitStatusTest, BranchesWithoutUpstream) {
    test::GitRemotes remotes;
    git(remotes.mine, {"checkout", "-q", "-b", "feature"});
    remotes.commit_file(remotes.mine, ".project/docs/f.md", "f\n", "feature");
    // The new docs commit is not counted as ahead, because there is no upstream to compare with.
    // The fetch still takes place and is reported.
    EXPECT_EQ(sync(remotes.mine, true), sync_text("feature", nullptr, 0, 0, true));

    // A detached HEAD has no branch name, so "HEAD" stands in for it.
    git(remotes.mine, {"checkout", "-q", "--detach"});
    EXPECT_EQ(sync(remotes.mine, false), sync_text("HEAD", nullptr, 0, 0));

    // A repository without a first commit gives the same fallback as a detached one, not the name
    // of its future branch.
    test::git_init(tmp / "unborn");
    EXPECT_EQ(sync(tmp / "unborn", false), sync_text("HEAD", nullptr, 0, 0));
}

TEST_F(GitStatusTest, MergeStateListsConflictingPagesOnly) {
    test::GitRemotes remotes;
    EXPECT_EQ(merge_state(remotes.mine), R"({"in_progress":false,"conflicting_files":[]})");
    remotes.conflicting_commits({"index.md", "guide/new page.md"});
    // Both sides also change README.md, which adds a third conflict outside the docs.
    remotes.commit_file(remotes.theirs, "README.md", "theirs\n", "theirs readme");
    remotes.commit_file(remotes.mine, "README.md", "mine\n", "mine readme");
    remotes.push(remotes.theirs);
    // The pull has to stop with conflicts; if it succeeded, the checks below would have no open
    // merge to look at.
    ASSERT_NE(test::try_git(remotes.mine, {"pull", "-q", "--no-rebase"}), 0);
    // Git itself counts three unmerged files, which shows that the two-page answer below comes
    // from filtering and not from a missing conflict.
    ASSERT_EQ(test::unmerged_files(remotes.mine).size(), 3u);
    EXPECT_EQ(merge_state(remotes.mine),
              R"({"in_progress":true,"conflicting_files":["guide/new page.md","index.md"]})");
}

// One page is changed differently on "other", "main" and "side", all starting from the same base
// commit, so merging "other" into either of the remaining two conflicts.
TEST_F(GitStatusTest, MergeStateOfASubfolderProjectAndOfALinkedWorktree) {
    test::git_init(tmp / "repo");
    const std::string page = tmp / "repo/sub/proj/.project/docs/p.md";
    write_file(page, "base\n");
    git(tmp / "repo", {"add", "."});
    git(tmp / "repo", {"commit", "-q", "-m", "base"});
    git(tmp / "repo", {"checkout", "-q", "-b", "other"});
    write_file(page, "other\n");
    git(tmp / "repo", {"commit", "-q", "-am", "other"});
    git(tmp / "repo", {"checkout", "-q", "main"});
    // Creates a second working tree on the new branch "side", which starts at the base commit
    // because main has not moved on yet.
    git(tmp / "repo", {"worktree", "add", "-q", "-b", "side", tmp / "wt"});
    write_file(page, "main\n");
    git(tmp / "repo", {"commit", "-q", "-am", "main"});
    write_file(tmp / "wt/sub/proj/.project/docs/p.md", "side\n");
    git(tmp / "wt", {"commit", "-q", "-am", "side"});

    ASSERT_NE(test::try_git(tmp / "wt", {"merge", "-q", "other"}), 0);
    // The merge belongs to the linked worktree (its .git is a file), not to the main one.
    EXPECT_EQ(merge_state(tmp / "wt/sub/proj"),
              R"({"in_progress":true,"conflicting_files":["p.md"]})");
    // Both trees share one repository, yet the main one has no merge of its own at this point.
    EXPECT_EQ(merge_state(tmp / "repo/sub/proj"),
              R"({"in_progress":false,"conflicting_files":[]})");

    // The same merge in the main working tree now turns its state to in progress as well.
    ASSERT_NE(test::try_git(tmp / "repo", {"merge", "-q", "other"}), 0);
    EXPECT_EQ(merge_state(tmp / "repo/sub/proj"),
              R"({"in_progress":true,"conflicting_files":["p.md"]})");
}

}  // namespace
}  // namespace vd
