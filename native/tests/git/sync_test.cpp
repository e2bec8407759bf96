/*
 * Exercises git_push and git_pull on a clone called "mine", with a second clone, "theirs", that
 * moves the shared remote ahead. A typical test commits and pushes in theirs, commits in mine,
 * runs the command, and then reads the answer and the resulting refs. Success gives the first line
 * of git's report; failures carry JSON text whose "kind" says what sort of remedy fits. Some tests
 * go on to the merge state and stash commands, which have to agree with what a pull left or named.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "git_test_helpers.hpp"
#include "support/commands.hpp"
#include "support/git_env.hpp"
#include "support/git_fixture.hpp"
#include "support/http_server.hpp"

namespace vd {
namespace {

using test::call;
using test::git;
using test::write_file;

// A loopback address with a port where no server is expected, so the connection is refused at once
// and without a network.
constexpr const char* kUnreachable = "ssh://127.0.0.1:1/x";

class GitSyncTest : public ::testing::Test {
  protected:
    // Declared before the remotes so that it is constructed first and its environment is already
    // in place when they are set up.
    test::HermeticGit git_env;
    test::GitRemotes remotes;

    // Returns the result unopened, so a test can look at either the value or the error. The
    // overload below runs in mine.
    Result<Json> run(const char* command, const std::string& root) {
        return call(command, Json{{"projectRoot", root}});
    }
    Result<Json> run(const char* command) { return run(command, remotes.mine); }
    // The output keeps git's trailing newline, so compare it with another call of this method and
    // not with a bare hash.
    std::string rev(const std::string& dir, const std::string& name) {
        return git(dir, {"rev-parse", name});
    }
};

TEST_F(GitSyncTest, PushAnswersTheFirstReportLine) {
    EXPECT_EQ(run("git_push").value(), "Everything up-to-date");
    remotes.commit_file(remotes.mine, ".project/docs/a.md", "a\n", "a");
    // When something is sent, git's report begins with the destination, so that line is the
    // answer; the next check proves that the commit arrived.
    EXPECT_EQ(run("git_push").value(), "To " + remotes.remote);
    EXPECT_EQ(rev(remotes.remote, "main"), rev(remotes.mine, "HEAD"));
}

TEST_F(GitSyncTest, PushFailures) {
    remotes.commit_file(remotes.theirs, ".project/docs/t.md", "t\n", "theirs");
    remotes.push(remotes.theirs);
    // Mine now lacks a commit that the remote has, so the push is not a fast-forward and git
    // rejects it.
    remotes.commit_file(remotes.mine, ".project/docs/m.md", "m\n", "mine");
    EXPECT_EQ(run("git_push").error().text, R"({"kind":"push_rejected"})");

    // The same commits on a fresh branch give another kind, because the branch has no upstream to
    // push to.
    git(remotes.mine, {"checkout", "-q", "-b", "feature"});
    EXPECT_EQ(run("git_push").error().text, R"({"kind":"no_upstream"})");

    git(remotes.mine, {"checkout", "-q", "main"});
    git(remotes.mine, {"remote", "set-url", "origin", kUnreachable});
    // Main is still behind, but the remote cannot be reached to find that out, so the failure
    // counts as a network one. Just the kind is compared here.
    EXPECT_EQ(test::json(run("git_push").error().text)["kind"], "network");
}

// A remote that turns a push down for its own reasons says why; no pull would change its mind.
TEST_F(GitSyncTest, APushTheRemoteRefusesCarriesItsWords) {
    // The hooks folder sits directly in the remote's path because the remote is a bare repository.
    // The hook's exit status of 1 refuses the push, and what it prints to stderr reaches the
    // pusher with "remote: " in front.
    const std::string hook = remotes.remote + "/hooks/pre-receive";
    write_file(hook,
               "#!/bin/sh\necho 'Protected branch: main takes merge requests only.' >&2\nexit 1\n");
    // Git skips a hook that is not executable, and the push would then go through.
    ASSERT_EQ(::chmod(hook.c_str(), 0755), 0);
    remotes.commit_file(remotes.mine, ".project/docs/m.md", "m\n", "mine");
    const Json error = test::json(run("git_push").error().text);
    // The message joins the hook's own line and git's rejection line, so the reader sees both the
    // reason and the ref concerned.
    EXPECT_EQ(error, (Json{{"kind", "remote_rejected"},
                           {"message",
                            "remote: Protected branch: main takes merge requests only.\n"
                            "! [remote rejected] main -> main (pre-receive hook declined)"}}));

    // Behind as well: git itself turns the push down before the hook runs, and pulling helps.
    remotes.commit_file(remotes.theirs, ".project/docs/t.md", "t\n", "theirs");
    // The hook would turn away theirs too, so it is removed for this push and put back afterwards.
    ASSERT_EQ(::unlink(hook.c_str()), 0);
    remotes.push(remotes.theirs);
    write_file(hook, "#!/bin/sh\nexit 1\n");
    ASSERT_EQ(::chmod(hook.c_str(), 0755), 0);
    // Mine still holds the commit refused above and now also lacks theirs, which makes the kind
    // push_rejected even though the hook is back.
    EXPECT_EQ(run("git_push").error().text, R"({"kind":"push_rejected"})");
}

TEST_F(GitSyncTest, PullFastForwardsOrIsUpToDate) {
    EXPECT_EQ(run("git_pull").value(), "Already up to date.");
    remotes.commit_file(remotes.theirs, ".project/docs/t.md", "t\n", "theirs");
    remotes.push(remotes.theirs);
    // Only the beginning is fixed, since the commit ids follow it.
    EXPECT_EQ(run("git_pull").value().get<std::string>().rfind("Updating ", 0), 0u);
    // Equal ids show a real fast-forward; a merge commit would have given mine an id of its own.
    EXPECT_EQ(rev(remotes.mine, "HEAD"), rev(remotes.theirs, "HEAD"));
}

TEST_F(GitSyncTest, DivergedPullMergesAfterTheFastForwardIsRefused) {
    remotes.commit_file(remotes.theirs, ".project/docs/t.md", "t\n", "theirs");
    remotes.push(remotes.theirs);
    remotes.commit_file(remotes.mine, ".project/docs/m.md", "m\n", "mine");
    EXPECT_EQ(run("git_pull").value(), "Merge made by the 'ort' strategy.");
    // Exactly one merge commit shows that the two histories were joined and not rebased.
    EXPECT_EQ(git(remotes.mine, {"rev-list", "--count", "--merges", "HEAD"}), "1\n");
}

// As if started from a shell that asks git to edit every merge message: the merge must still be
// made, without an editor.
TEST_F(GitSyncTest, DivergedPullOpensNoEditor) {
    test::ScopedEnv autoedit("GIT_MERGE_AUTOEDIT", "yes");
    // The program "false" exits with an error, so opening an editor would make the merge fail
    // instead of leaving the test waiting.
    test::ScopedEnv editor("GIT_EDITOR", "false");
    remotes.commit_file(remotes.theirs, ".project/docs/t.md", "t\n", "theirs");
    remotes.push(remotes.theirs);
    remotes.commit_file(remotes.mine, ".project/docs/m.md", "m\n", "mine");
    EXPECT_EQ(run("git_pull").value(), "Merge made by the 'ort' strategy.");
    // A merge whose message step failed would still be open, and this would report it.
    EXPECT_FALSE(run("git_merge_state")->at("in_progress").get<bool>());
}

TEST_F(GitSyncTest, PullWithConflictingPages) {
    remotes.conflicting_commits({"index.md", "guide/b.md"});
    // The files are relative to the docs and sorted: guide/b.md comes before index.md although
    // they were passed the other way round.
    EXPECT_EQ(run("git_pull").error().text,
              R"({"kind":"merge_conflict","files":["guide/b.md","index.md"]})");
    // The pull leaves the conflicted merge open for the user to resolve and does not abort it.
    EXPECT_TRUE(run("git_merge_state")->at("in_progress").get<bool>());
    // Pulling again while the merge is open names the same pages.
    EXPECT_EQ(run("git_pull").error().text,
              R"({"kind":"merge_conflict","files":["guide/b.md","index.md"]})");
}

TEST_F(GitSyncTest, PullWithAConflictOutsideTheDocs) {
    remotes.commit_file(remotes.theirs, "README.md", "theirs\n", "theirs readme");
    remotes.push(remotes.theirs);
    remotes.commit_file(remotes.mine, "README.md", "mine\n", "mine readme");
    // The kind differs from a conflict in the pages, and the file is named from the project folder
    // instead of the docs folder.
    EXPECT_EQ(run("git_pull").error().text,
              R"({"kind":"outside_conflicts","files":["README.md"],)"
              R"("message":"unresolved conflicts outside the docs: README.md"})");
    // Here too the conflict stays in the working tree after the error.
    EXPECT_EQ(test::unmerged_files(remotes.mine), std::vector<std::string>{"README.md"});
}

TEST_F(GitSyncTest, PullRefusesWhileFilesAreInTheWay) {
    remotes.commit_file(remotes.theirs, ".project/docs/t.md", "t\n", "theirs");
    remotes.push(remotes.theirs);
    // Noted before the call: a pull that reached git would fetch theirs and move this ref.
    const std::string tracking = rev(remotes.mine, "origin/main");
    // An untracked name containing the rename arrow must come back in one piece.
    write_file(remotes.mine + "/notes -> draft.txt", "untracked, outside the docs\n");
    // A staged rename puts both its names in the list, the new one and the old one. Neither is
    // touched by theirs' commit, so the pull is refused for local changes as such, not for an
    // overlap.
    git(remotes.mine, {"mv", "README.md", "READ ME.md"});

    EXPECT_EQ(run("git_pull").error().text,
              R"({"kind":"working_tree_dirty","files":["READ ME.md","README.md",)"
              R"("notes -> draft.txt"],"message":"Local changes would be overwritten by merge"})");
    EXPECT_EQ(rev(remotes.mine, "origin/main"), tracking);  // git was not asked to pull
}

// A remote that is not there is no network failure: trying again later does not help.
TEST_F(GitSyncTest, ARemoteThatDoesNotExistIsItsOwnKind) {
    remotes.commit_file(remotes.mine, ".project/docs/m.md", "m\n", "mine");
    test::HttpServer server;  // answers 404 for every path
    const std::string missing_folder = remotes.root() + "/unplugged.git";
    // Two ways of being absent, a path with no folder and a server answering 404, are each tried
    // with push and pull: four combinations that share one kind.
    for (const std::string& url : {missing_folder, server.url() + "/nope.git"}) {
        git(remotes.mine, {"remote", "set-url", "origin", url});
        for (const char* command : {"git_push", "git_pull"}) {
            const Json error = test::json(run(command).error().text);
            EXPECT_EQ(error["kind"], "remote_access") << command << " " << url << " " << error;
            // Looks for the last part of the URL, such as "/nope.git", so the message must say
            // which remote is meant while its other wording stays free.
            EXPECT_NE(error["message"].get<std::string>().find(url.substr(url.rfind('/'))),
                      std::string::npos)
                << error;
        }
    }
}

TEST_F(GitSyncTest, PullOfflineIsANetworkFailureWithoutAMerge) {
    remotes.commit_file(remotes.mine, ".project/docs/m.md", "m\n", "mine");
    git(remotes.mine, {"remote", "set-url", "origin", kUnreachable});
    const Json error = test::json(run("git_pull").error().text);
    EXPECT_EQ(error["kind"], "network");
    // The underlying reason has to survive into the message next to the general kind.
    EXPECT_NE(error["message"].get<std::string>().find("Connection refused"), std::string::npos);
    // Git keeps MERGE_HEAD while a merge is open; its absence shows that the failed pull did not
    // start one.
    EXPECT_FALSE(path_exists(remotes.mine + "/.git/MERGE_HEAD"));
}

TEST_F(GitSyncTest, PullWithoutUpstream) {
    git(remotes.mine, {"checkout", "-q", "-b", "feature"});
    EXPECT_EQ(run("git_pull").error().text, R"({"kind":"no_upstream"})");
}

// The files in the way of a project in a subfolder are named from the project folder, so that
// setting them aside with git_stash_push finds them.
TEST_F(GitSyncTest, SubfolderProjectNamesFilesInTheWayFromTheProject) {
    const std::string project = remotes.mine + "/sub/proj";
    remotes.commit_file(remotes.mine, "sub/proj/.project/docs/index.md", "p\n", "project");
    remotes.push(remotes.mine);
    // Theirs needs the project's page first, so that its next commit changes that page on top of a
    // shared history.
    git(remotes.theirs, {"pull", "-q"});
    remotes.commit_file(remotes.theirs, "sub/proj/.project/docs/index.md", "t\n", "theirs");
    remotes.push(remotes.theirs);
    write_file(project + "/notes.txt", "n\n");
    write_file(remotes.mine + "/top.txt", "t\n");

    const Json error = test::json(run("git_pull", project).error().text);
    ASSERT_EQ(error["kind"], "working_tree_dirty");
    // The project lies two folders deep, so top.txt in the repository root becomes ../../top.txt.
    EXPECT_EQ(error["files"], Json({"notes.txt", "../../top.txt"}));
    // The list goes into the stash command unchanged, which is the point: the paths from one
    // command must be valid input for the other.
    EXPECT_EQ(call("git_stash_push",
                   Json{{"projectRoot", project}, {"paths", error["files"]}, {"message", "held"}})
                  .value(),
              true);
    // Untracked files must be stashed as well, including one above the project folder; otherwise
    // the pull below would be refused again.
    EXPECT_FALSE(path_exists(remotes.mine + "/top.txt"));
    EXPECT_EQ(run("git_pull", project).value().get<std::string>().rfind("Updating ", 0), 0u);
    // Theirs changed just the page, so the two stashed files return without a conflict.
    EXPECT_TRUE(run("git_stash_pop", project).ok());
    EXPECT_EQ(test::read_file(remotes.mine + "/top.txt"), "t\n");
    EXPECT_EQ(test::read_file(project + "/notes.txt"), "n\n");
}

}  // namespace
}  // namespace vd
