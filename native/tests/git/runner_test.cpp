/*
 * Runs real git in temporary repositories to check how the program starts it and reports its
 * failures. The first tests call run_git directly; the later ones go through the named commands,
 * whose JSON answers show what git was asked and what it saw. The tests on polling first check
 * that the program's own calls leave no trace, then run plain git in the same repository to prove
 * that the trace could have appeared.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "git/git_runner.hpp"
#include "support/commands.hpp"
#include "support/git_env.hpp"
#include "support/git_fixture.hpp"

namespace vd {
namespace {

using test::call;
using test::git;
using test::read_file;
using test::ScopedEnv;
using test::TempDir;
using test::write_file;

class GitRunner : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
    TempDir tmp;
};

TEST_F(GitRunner, FailureTextNamesTheArgumentsAndGitsTrimmedError) {
    test::make_dirs(tmp / "plain");
    // Stops git's upward search at the temporary folder, so a repository that happens to lie above
    // it cannot turn the expected failure into a success.
    ScopedEnv ceiling("GIT_CEILING_DIRECTORIES", tmp.path().c_str());
    auto status = run_git(tmp / "plain", {"status", "--porcelain"}, accepts(0));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text,
              "git status --porcelain: fatal: not a git repository (or any of the parent "
              "directories): .git");
}

TEST_F(GitRunner, OutputIsUntrimmedAndArgumentsKeepTheirSpaces) {
    test::git_init(tmp / "repo");
    auto out = run_git(tmp / "repo", {"rev-parse", "--sq-quote", " a  b "}, accepts(0));
    ASSERT_TRUE(out.ok());
    // git's --sq-quote puts a space before each argument it quotes. One quoted piece with its
    // double space intact shows that the argument arrived whole, and the final newline that the
    // output was not trimmed.
    EXPECT_EQ(out->out, " ' a  b '\n");
}

TEST_F(GitRunner, GitMissingFromThePath) {
    test::git_init(tmp / "repo");
    test::make_dirs(tmp / "empty-bin");
    // The repository has to exist before this line: from here on the PATH holds one empty folder,
    // and git cannot be found.
    ScopedEnv path("PATH", (tmp / "empty-bin").c_str());
    const std::string missing = "No such file or directory (os error 2)";
    EXPECT_EQ(run_git(tmp / "repo", {"status"}, accepts(0)).error().text,
              "git failed to spawn: " + missing);
    // The same failure is worded for each kind of caller: plain text above, a GitError here, and
    // JSON text from the commands below.
    EXPECT_EQ(run_git_classified(tmp / "repo", {"status"}, accepts(0)).error(),
              GitError::other("spawn failed: " + missing));
    const Json root = Json{{"projectRoot", tmp / "repo"}};
    EXPECT_EQ(call("git_push", root).error().text,
              R"({"kind":"other","message":"git push failed to spawn: )" + missing + "\"}");
    EXPECT_EQ(call("git_stash_pop", root).error().text,
              R"({"kind":"other","message":"git stash pop failed to spawn: )" + missing + "\"}");
    EXPECT_EQ(
        call("git_add", Json{{"projectRoot", tmp / "repo"}, {"paths", Json::array()}}).value(),
        Json(nullptr));  // nothing to stage: git is not even looked for
    // The readers that never fail fold it into their answers.
    EXPECT_EQ(call("git_sync_status", Json{{"projectRoot", tmp / "repo"}, {"fetch", true}})->dump(),
              R"({"branch":"HEAD","upstream":null,"ahead":0,"behind":0,"fetched":false,)"
              R"("fetch_error":"git failed to spawn: )" +
                  missing + "\"}");
    EXPECT_EQ(call("git_merge_state", root)->dump(),
              R"({"in_progress":false,"conflicting_files":[]})");
}

TEST_F(GitRunner, InheritedRepositoryVariablesDoNotRedirectGit) {
    test::GitRemotes remotes;
    write_file(remotes.mine + "/.project/docs/index.md", "changed\n");
    // The two clones now differ: mine has an edited page, theirs a file of its own. An answer
    // naming just index.md as modified therefore has to come from mine.
    remotes.commit_file(remotes.theirs, ".project/docs/theirs.md", "x\n", "theirs");
    // As if the program were started from a hook of the other clone; each variable alone would
    // make git report that clone's index or files.
    const std::pair<const char*, std::string> inherited[] = {
        {"GIT_DIR", remotes.theirs + "/.git"},
        {"GIT_WORK_TREE", remotes.theirs},
        {"GIT_INDEX_FILE", remotes.theirs + "/.git/index"},
        {"GIT_COMMON_DIR", remotes.theirs + "/.git"},
        {"GIT_OBJECT_DIRECTORY", remotes.theirs + "/.git/objects"},
    };
    for (const auto& [name, value] : inherited) {
        ScopedEnv leaked(name, value.c_str());
        EXPECT_EQ(call("git_status", Json{{"projectRoot", remotes.mine}})->dump(),
                  R"([{"rel_path":"index.md","code":" M"}])")
            << name;
    }
}

TEST_F(GitRunner, PollingRunsNoFsmonitorCommandOfTheRepository) {
    test::GitRemotes remotes;
    const std::string marker = tmp / "fsmonitor-ran";
    // The script's one trace is the marker file, so the marker's existence tells whether git ran
    // it.
    write_file(tmp / "fsmonitor.sh", "#!/bin/sh\ntouch '" + marker + "'\nexit 1\n");
    ::chmod((tmp / "fsmonitor.sh").c_str(), 0755);
    git(remotes.mine, {"config", "core.fsmonitor", tmp / "fsmonitor.sh"});

    const Json root = Json{{"projectRoot", remotes.mine}};
    for (const char* command : {"git_status", "git_merge_state", "git_log", "git_last_commit"})
        ASSERT_TRUE(call(command, root).ok()) << command;
    ASSERT_TRUE(call("git_sync_status", Json{{"projectRoot", remotes.mine}, {"fetch", false}}));
    EXPECT_FALSE(path_exists(marker));

    // Has to come after the check above, since this run creates the marker.
    git(remotes.mine, {"status", "--porcelain"});  // the fixture does provoke the hook
    EXPECT_TRUE(path_exists(marker));
}

TEST_F(GitRunner, PollingNeverRewritesTheIndex) {
    test::GitRemotes remotes;
    // Same content, new time stamp: a refreshing status would write the index.
    const std::string page = remotes.mine + "/.project/docs/index.md";
    // Access and modification time both move to a moment in 2001, which no longer matches what the
    // index recorded for the page. git must then compare contents, finds them equal, and would
    // normally store the new time in the index.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, page.c_str(), times, 0), 0);
    const std::string index = remotes.mine + "/.git/index";
    const std::string before = read_file(index);

    // An empty list shows that the page was still compared correctly, though the result of that
    // comparison is not saved.
    ASSERT_EQ(call("git_status", Json{{"projectRoot", remotes.mine}})->dump(), "[]");
    EXPECT_EQ(read_file(index), before);

    git(remotes.mine, {"status", "--porcelain"});
    EXPECT_NE(read_file(index), before);  // the fixture does provoke a rewrite
}

}  // namespace
}  // namespace vd
