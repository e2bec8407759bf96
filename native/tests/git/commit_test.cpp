/*
 * Runs the commit commands through call against a real repository, remotes.mine, then asks git
 * itself what changed: HEAD, the index and the log. Refusals are checked by their JSON text and,
 * where it matters, by an unmoved HEAD or an empty index. Two of the merge tests first make a pull
 * stop at a conflict and then settle it to different degrees before calling git_commit_merge.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "common/paths.hpp"
#include "git_test_helpers.hpp"
#include "platform/process.hpp"
#include "support/commands.hpp"
#include "support/git_env.hpp"
#include "support/git_fixture.hpp"

namespace vd {
namespace {

using test::call;
using test::git;
using test::write_file;

class GitCommitTest : public ::testing::Test {
  protected:
    // Declared before remotes, so it is set up before the repositories are made and torn down
    // after them.
    test::HermeticGit git_env;
    test::GitRemotes remotes;

    Result<Json> commit(const std::string& message) {
        return call("git_commit", Json{{"projectRoot", remotes.mine}, {"message", message}});
    }
    Result<Json> commit_merge() {
        return call("git_commit_merge", Json{{"projectRoot", remotes.mine}});
    }
    std::string head() { return git(remotes.mine, {"rev-parse", "HEAD"}); }
    // One path per line, and empty when the index equals HEAD, which is how the tests tell that
    // nothing is staged.
    std::string staged() { return git(remotes.mine, {"diff", "--cached", "--name-only"}); }
};

// git diff --cached --quiet answers 0 or 1; an exit of 128 once read as "the index differs" and
// went on to commit.
TEST_F(GitCommitTest, AFailingIndexCheckStopsTheCommit) {
    test::TempDir bin;
    // Looked up before PATH is changed: the script hands other runs to this path, and a lookup
    // made later would find the script itself, which would then call itself without end.
    const auto real_git = resolve_program("git", child_environment({}));
    ASSERT_TRUE(real_git);
    write_file(bin / "git",
               "#!/bin/sh\n"
               "case \"$*\" in *'diff --cached --quiet'*) echo 'fatal: index broken' >&2; "
               "exit 128 ;; esac\n"
               "exec '" +
                   *real_git + "' \"$@\"\n");
    ::chmod((bin / "git").c_str(), 0755);
    test::ScopedEnv path("PATH", (bin.path() + ":" + std::getenv("PATH")).c_str());
    write_file(remotes.mine + "/.project/docs/index.md", "changed\n");
    const std::string before = head();
    EXPECT_EQ(commit("Save").error().text,
              R"({"kind":"other","message":"git diff failed: fatal: index broken"})");
    EXPECT_EQ(head(), before);
}

TEST_F(GitCommitTest, FixedFailures) {
    write_file(remotes.mine + "/.project/docs/index.md", "changed\n");
    EXPECT_EQ(commit(" \t\xE2\x80\x83").error().text,
              R"({"kind":"other","message":"commit message is empty"})");
    EXPECT_EQ(staged(), "");  // refused before staging anything

    // Puts the page back to its committed text, so the docs hold no change; README.md lies outside
    // the docs and is not staged, so it does not count.
    write_file(remotes.mine + "/.project/docs/index.md", "# Home\n");
    write_file(remotes.mine + "/README.md", "unstaged outside change\n");
    EXPECT_EQ(commit("nothing").error().text,
              R"({"kind":"other","message":"no changes to commit"})");
}

TEST_F(GitCommitTest, CommitsTheDocsWithWhatWasStagedBefore) {
    write_file(remotes.mine + "/src/tool.c", "int x;\n");
    write_file(remotes.mine + "/notes.txt", "not staged\n");
    // Staged beforehand, so the commit must take it along although it lies outside the docs.
    // notes.txt is just as far outside but unstaged, and is missing from the list of committed
    // files below.
    ASSERT_TRUE(call("git_add", Json{{"projectRoot", remotes.mine}, {"paths", {"src/tool.c"}}}));
    write_file(remotes.mine + "/.project/docs/new page.md", "new\n");
    std::remove((remotes.mine + "/.project/docs/index.md").c_str());

    const std::string answer = commit("Update docs").value();
    EXPECT_EQ(answer + "\n", git(remotes.mine, {"rev-parse", "--short", "HEAD"}));
    EXPECT_EQ(git(remotes.mine, {"show", "--name-status", "--format=%s", "HEAD"}),
              "Update docs\n\nD\t.project/docs/index.md\nA\t.project/docs/new page.md\n"
              "A\tsrc/tool.c\n");
}

// No HEAD exists yet to compare the index with, so the check for changes has to work without one.
TEST_F(GitCommitTest, FirstCommitOfANewRepository) {
    test::TempDir tmp;
    test::git_init(tmp / "new");
    write_file(tmp / "new/.project/docs/index.md", "# New\n");
    EXPECT_EQ(call("git_status", Json{{"projectRoot", tmp / "new"}})->dump(),
              R"([{"rel_path":"index.md","code":"??"}])");
    const std::string answer =
        call("git_commit", Json{{"projectRoot", tmp / "new"}, {"message", "First"}})
            .value()
            .get<std::string>();
    EXPECT_EQ(answer + "\n", git(tmp / "new", {"rev-parse", "--short", "HEAD"}));
}

// The first file is really named *.md. Taken as a pattern, the path would stage other.md too;
// taken literally it stages that one file.
TEST_F(GitCommitTest, AddTakesPathsLiterally) {
    write_file(remotes.mine + "/.project/docs/*.md", "star\n");
    write_file(remotes.mine + "/.project/docs/other.md", "other\n");
    ASSERT_TRUE(
        call("git_add", Json{{"projectRoot", remotes.mine}, {"paths", {".project/docs/*.md"}}}));
    EXPECT_EQ(staged(), ".project/docs/*.md\n");
    auto missing =
        call("git_add", Json{{"projectRoot", remotes.mine}, {"paths", {"no such file"}}});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(test::json(missing.error().text)["kind"], "other");
}

TEST_F(GitCommitTest, CommitMergeWithoutAMergeAndNothingStaged) {
    const std::string before = head();
    EXPECT_EQ(commit_merge().value(), "nothing to commit");
    EXPECT_EQ(head(), before);
}

// Keeping one's own version of every conflicting page leaves the index equal to HEAD; the merge
// must still be committed, or it would stay in progress for ever.
TEST_F(GitCommitTest, CommitMergeFinishesAMergeResolvedAsOursOwn) {
    remotes.conflicting_commits({"index.md"});
    ASSERT_NE(test::try_git(remotes.mine, {"pull", "-q", "--no-rebase"}), 0);
    git(remotes.mine, {"checkout", "--ours", "--", ".project/docs/index.md"});
    ASSERT_TRUE(call("git_add",
                     Json{{"projectRoot", remotes.mine}, {"paths", {".project/docs/index.md"}}}));
    // Makes sure the case is the intended one: with nothing staged, the open merge is what tells
    // it from the test above, which answers "nothing to commit".
    ASSERT_EQ(staged(), "");

    const std::string answer = commit_merge().value();
    EXPECT_EQ(answer + "\n", git(remotes.mine, {"rev-parse", "--short", "HEAD"}));
    EXPECT_EQ(git(remotes.mine, {"rev-list", "--count", "--merges", "HEAD"}), "1\n");
    EXPECT_EQ(call("git_merge_state", Json{{"projectRoot", remotes.mine}})->dump(),
              R"({"in_progress":false,"conflicting_files":[]})");
}

TEST_F(GitCommitTest, CommitMergeWithConflictsLeftNamesThem) {
    remotes.conflicting_commits({"index.md", "b.md"});
    remotes.commit_file(remotes.theirs, "README.md", "theirs\n", "theirs readme");
    remotes.commit_file(remotes.mine, "README.md", "mine\n", "mine readme");
    remotes.push(remotes.theirs);
    ASSERT_NE(test::try_git(remotes.mine, {"pull", "-q", "--no-rebase"}), 0);
    // README.md is in conflict as well, but while pages are left the answer names just those,
    // relative to the docs folder.
    EXPECT_EQ(commit_merge().error().text,
              R"({"kind":"merge_conflict","files":["b.md","index.md"]})");

    for (const char* page : {".project/docs/index.md", ".project/docs/b.md"}) {
        write_file(remotes.mine + "/" + page, "resolved\n");
        git(remotes.mine, {"add", "--", page});
    }
    // Only a file the UI cannot resolve is left.
    EXPECT_EQ(commit_merge().error().text,
              R"({"kind":"outside_conflicts","files":["README.md"],)"
              R"("message":"unresolved conflicts outside the docs: README.md"})");
}

}  // namespace
}  // namespace vd
