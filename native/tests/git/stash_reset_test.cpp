/*
 * Exercises stashing, popping and resetting to the upstream through the commands, on a pair of
 * clones sharing a remote. After each call the tests compare the answer with the stash list, the
 * files on disk and the merge state, because a refusal must leave all the user's work where it
 * was. The reset tests bring about a real conflicting merge first, then check whether it is kept
 * or aborted.
 */
#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "git_test_helpers.hpp"
#include "support/commands.hpp"
#include "support/git_env.hpp"
#include "support/git_fixture.hpp"

namespace vd {
namespace {

using test::call;
using test::git;
using test::read_file;
using test::write_file;

class GitStashResetTest : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
    test::GitRemotes remotes;
    std::string page = remotes.mine + "/.project/docs/index.md";

    // An empty list of paths stashes the whole working tree, untracked files included. The value
    // is true when a stash was made and false when there was nothing to put in it.
    Result<Json> stash_push(const std::vector<std::string>& paths, const std::string& message) {
        return call("git_stash_push",
                    Json{{"projectRoot", remotes.mine}, {"paths", paths}, {"message", message}});
    }
    Result<Json> run(const char* command) {
        return call(command, Json{{"projectRoot", remotes.mine}});
    }
    // Prints each stash's subject, newest first: "On main: held" when a message was given, "WIP on
    // main:" with the commit's hash and subject when not.
    std::string stashes() { return git(remotes.mine, {"stash", "list", "--format=%gs"}); }
};

TEST_F(GitStashResetTest, NothingToStashNeverClaimsAStash) {
    EXPECT_EQ(stash_push({}, "held").value(), false);
    // With an unrelated stash of the user's already there: still false, so no pop follows.
    write_file(page, "user's own work\n");
    // This stash takes the edit with it, so the tree is clean again and the next calls have
    // nothing to stash.
    git(remotes.mine, {"stash", "push", "-q", "-m", "user's"});
    EXPECT_EQ(stash_push({}, "held").value(), false);
    EXPECT_EQ(stash_push({".project/docs/index.md"}, "").value(), false);
    EXPECT_EQ(stashes(), "On main: user's\n");
}

TEST_F(GitStashResetTest, StashWithUntrackedFilesAndPopBack) {
    write_file(page, "edited\n");
    write_file(remotes.mine + "/.project/docs/new page.md", "new\n");
    write_file(remotes.mine + "/scratch.txt", "scratch\n");
    EXPECT_EQ(stash_push({}, "held while syncing").value(), true);
    EXPECT_EQ(stashes(), "On main: held while syncing\n");
    // Back to the committed text, which shows that the edit was moved into the stash and not just
    // copied.
    EXPECT_EQ(read_file(page), "# Home\n");
    EXPECT_FALSE(path_exists(remotes.mine + "/scratch.txt"));

    EXPECT_EQ(run("git_stash_pop").value(), Json(nullptr));
    EXPECT_EQ(read_file(page), "edited\n");
    EXPECT_EQ(read_file(remotes.mine + "/.project/docs/new page.md"), "new\n");
    EXPECT_EQ(read_file(remotes.mine + "/scratch.txt"), "scratch\n");
    EXPECT_EQ(stashes(), "");
}

TEST_F(GitStashResetTest, StashOnlyTheNamedFiles) {
    write_file(page, "edited\n");
    // The star is part of the file's name. Read as a pattern it would also match notesX.txt, which
    // has to stay behind.
    write_file(remotes.mine + "/notes*.txt", "star\n");
    write_file(remotes.mine + "/notesX.txt", "x\n");
    // A message of blanks counts as none, so git's own WIP subject is expected.
    EXPECT_EQ(stash_push({"notes*.txt"}, " ").value(), true);
    EXPECT_EQ(stashes(), "WIP on main: " + git(remotes.mine, {"log", "-1", "--format=%h %s"}));
    EXPECT_FALSE(path_exists(remotes.mine + "/notes*.txt"));
    EXPECT_TRUE(path_exists(remotes.mine + "/notesX.txt"));
    EXPECT_EQ(read_file(page), "edited\n");

    // An empty name names no file: refused, not taken for the whole working tree.
    const std::string before = stashes();
    EXPECT_EQ(test::json(stash_push({""}, "held").error().text)["kind"], "other");
    EXPECT_EQ(stashes(), before);
    EXPECT_EQ(read_file(page), "edited\n");
}

TEST_F(GitStashResetTest, ConflictingPopKeepsTheStash) {
    write_file(page, "stashed\n");
    write_file(remotes.mine + "/.project/docs/extra.md", "untracked\n");
    ASSERT_EQ(stash_push({}, "held").value(), true);
    // Commits another text for the page that the stash also changes, so the pop cannot merge the
    // two. The untracked extra.md does not clash and is not listed in the error.
    remotes.commit_file(remotes.mine, ".project/docs/index.md", "committed meanwhile\n", "c");

    EXPECT_EQ(run("git_stash_pop").error().text,
              R"({"kind":"merge_conflict","files":["index.md"]})");
    EXPECT_EQ(stashes(), "On main: held\n");
}

TEST_F(GitStashResetTest, PopWithoutAStash) {
    const Json error = test::json(run("git_stash_pop").error().text);
    EXPECT_EQ(error["kind"], "other");
    EXPECT_EQ(error["message"], "No stash entries found.");
}

TEST_F(GitStashResetTest, ResetWithoutUpstream) {
    // A branch started from the local main has no upstream by git's defaults, although the remote
    // exists.
    git(remotes.mine, {"checkout", "-q", "-b", "feature"});
    EXPECT_EQ(run("git_reset_to_remote").error().text, R"({"kind":"no_upstream"})");
}

TEST_F(GitStashResetTest, ResetDuringAMergeOfflineLosesNothing) {
    remotes.conflicting_commits({"index.md"});
    // The pull has to fail: it stops at the conflict and leaves the merge under way, the state
    // this test starts from.
    ASSERT_NE(test::try_git(remotes.mine, {"pull", "-q", "--no-rebase"}), 0);
    // Points the remote at a local port where no ssh server is expected, so the fetch fails
    // without needing a network.
    git(remotes.mine, {"remote", "set-url", "origin", "ssh://127.0.0.1:1/x"});
    EXPECT_EQ(test::json(run("git_reset_to_remote").error().text)["kind"], "network");
    // The merge survives because the remote must be reached before anything is given up; aborting
    // first would lose it for a reset that cannot happen.
    EXPECT_TRUE(run("git_merge_state")->at("in_progress").get<bool>());
}

TEST_F(GitStashResetTest, ResetAbortsTheMergeAndTakesTheUpstream) {
    remotes.conflicting_commits({"index.md"});
    ASSERT_NE(test::try_git(remotes.mine, {"pull", "-q", "--no-rebase"}), 0);
    // An untracked file does not block the reset and is not removed by it, unlike the tracked
    // README.md in the tests below.
    write_file(remotes.mine + "/untracked.txt", "stays\n");

    // The answer is the name of the upstream that the branch was reset to.
    EXPECT_EQ(run("git_reset_to_remote").value(), "origin/main");
    EXPECT_EQ(git(remotes.mine, {"rev-parse", "HEAD"}), git(remotes.theirs, {"rev-parse", "HEAD"}));
    EXPECT_EQ(read_file(page), "theirs\n");
    EXPECT_EQ(read_file(remotes.mine + "/untracked.txt"), "stays\n");
    EXPECT_FALSE(run("git_merge_state")->at("in_progress").get<bool>());
}

TEST_F(GitStashResetTest, RefusalDuringAMergeKeepsTheMerge) {
    remotes.conflicting_commits({"index.md"});
    ASSERT_NE(test::try_git(remotes.mine, {"pull", "-q", "--no-rebase"}), 0);
    write_file(remotes.mine + "/README.md", "a developer's uncommitted work\n");
    EXPECT_EQ(run("git_reset_to_remote").error().text,
              R"({"kind":"outside_changes","files":["README.md"],)"
              R"("message":"Local changes outside the docs would be lost by reset"})");
    // The check for outside changes has to come before the merge is aborted, or a refused reset
    // would still have cost the user the merge.
    EXPECT_TRUE(run("git_merge_state")->at("in_progress").get<bool>());
    EXPECT_EQ(read_file(remotes.mine + "/README.md"), "a developer's uncommitted work\n");
}

TEST_F(GitStashResetTest, ResetRefusesToDiscardCodeOutsideTheDocs) {
    write_file(page, "docs edit, discarded by a reset\n");
    write_file(remotes.mine + "/README.md", "a developer's uncommitted work\n");
    EXPECT_EQ(run("git_reset_to_remote").error().text,
              R"({"kind":"outside_changes","files":["README.md"],)"
              R"("message":"Local changes outside the docs would be lost by reset"})");
    EXPECT_EQ(read_file(remotes.mine + "/README.md"), "a developer's uncommitted work\n");

    // With README.md restored, the docs edit is the one change left. It does not hold up the
    // reset, and the page returns to its upstream text.
    git(remotes.mine, {"checkout", "--", "README.md"});
    EXPECT_EQ(run("git_reset_to_remote").value(), "origin/main");
    EXPECT_EQ(read_file(page), "# Home\n");
}

}  // namespace
}  // namespace vd
