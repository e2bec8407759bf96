/*
 * Puts a fake git first on PATH that fails one chosen kind of run and passes the others on, then
 * checks that a command reports the failure instead of taking the code for an ordinary answer.
 * Each case builds its repositories, installs the script, calls the command, and compares both the
 * answer and the state left behind. The preparation comes before the script is in place, so its
 * own git runs cannot hit the failure.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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
using test::read_file;
using test::write_file;

// A git on PATH that ends one kind of run with an exit code its caller does not expect, as a
// damaged repository, a held lock or a newer git could, and runs the real git otherwise.
class UnexpectedExitCodes : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
    test::TempDir bin;

    // The pattern is looked for anywhere in the arguments joined by blanks. matching and said are
    // placed inside single quotes in the shell script, so neither may contain one.
    void fail_runs(const std::string& matching, int code, const std::string& said) {
        const auto real_git = resolve_program("git", child_environment({}));
        ASSERT_TRUE(real_git);
        write_file(bin / "git", "#!/bin/sh\ncase \"$*\" in *'" + matching + "'*) echo '" + said +
                                    "' >&2; exit " + std::to_string(code) + " ;; esac\nexec '" +
                                    *real_git + "' \"$@\"\n");
        ::chmod((bin / "git").c_str(), 0755);
    }
};

struct ExitCase {
    const char* misread;  // what the call answered when it took the code for a normal answer
    const char* command;
    const char* args;  // besides projectRoot
    const char* runs_matching;
    int exit_code;
    const char* git_says;
    std::function<void(test::GitRemotes&)> prepare;
    const char* answer;
    std::function<void(test::GitRemotes&)> nothing_changed;
};

const std::string kPage = "/.project/docs/index.md";

// Git keeps MERGE_HEAD while a merge is open, so the file tells without running git, which at this
// point may be the failing script.
bool merging(const test::GitRemotes& remotes) {
    return path_exists(remotes.mine + "/.git/MERGE_HEAD");
}

// A pull that stopped at a conflict in index.md.
void conflicted_pull(test::GitRemotes& remotes) {
    remotes.conflicting_commits({"index.md"});
    ASSERT_NE(test::try_git(remotes.mine, {"pull", "-q", "--no-rebase"}), 0);
}

TEST_F(UnexpectedExitCodes, FailTheCallWithWhatGitSaid) {
    const ExitCase cases[] = {
        {"no stash was made, while one held the page's changes", "git_stash_push",
         R"({"paths":[],"message":"held"})", "rev-parse --verify --quiet refs/stash", 128,
         "fatal: bad object refs/stash",
         [](test::GitRemotes& r) { write_file(r.mine + kPage, "edited\n"); },
         R"({"kind":"other","message":"fatal: bad object refs/stash"})",
         [](test::GitRemotes& r) {
             // The edit is still in the page and the stash list is empty, so nothing was set
             // aside.
             EXPECT_EQ(read_file(r.mine + kPage), "edited\n");
             EXPECT_EQ(git(r.mine, {"stash", "list"}), "");
         }},
        {"\"nothing to commit\" with every conflict resolved as our own text, the merge left open",
         "git_commit_merge", "{}", "rev-parse --git-path MERGE_HEAD", 128,
         "fatal: not a git repository",
         [](test::GitRemotes& r) {
             conflicted_pull(r);
             git(r.mine, {"checkout", "--ours", "--", ".project/docs/index.md"});
             git(r.mine, {"add", "--", ".project/docs/index.md"});
         },
         R"({"kind":"other","message":"git rev-parse --git-path MERGE_HEAD: fatal: not a git )"
         R"(repository"})",
         [](test::GitRemotes& r) { EXPECT_TRUE(merging(r)); }},
        {"the reset went ahead past a merge that could not be aborted", "git_reset_to_remote", "{}",
         "merge --abort", 128, "fatal: Unable to create index.lock: File exists.", conflicted_pull,
         R"({"kind":"other","message":"fatal: Unable to create index.lock: File exists."})",
         [](test::GitRemotes& r) {
             EXPECT_TRUE(merging(r));
             // rfind with position 0 tests the start of the text: the conflict marker is still
             // first, so the reset did not overwrite the page.
             EXPECT_EQ(read_file(r.mine + kPage).rfind("<<<<<<<", 0), 0u);
         }},
        {"a configuration git cannot read was taken for \"no ssh command set\"", "git_push", "{}",
         "config --get core.sshCommand", 3, "fatal: bad config line 1",
         [](test::GitRemotes& r) {
             r.commit_file(r.mine, ".project/docs/index.md", "published?\n", "local");
         },
         R"({"kind":"other","message":"fatal: bad config line 1"})",
         [](test::GitRemotes& r) {
             // The local commit is in mine but main on the remote is another one, so nothing was
             // pushed.
             EXPECT_NE(git(r.remote, {"rev-parse", "main"}), git(r.mine, {"rev-parse", "HEAD"}));
         }},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + ": once " + c.misread);
        test::GitRemotes remotes;
        c.prepare(remotes);
        fail_runs(c.runs_matching, c.exit_code, c.git_says);
        // Stays in force while nothing_changed runs, so the git calls made there must not contain
        // the text in runs_matching.
        test::ScopedEnv path("PATH", (bin.path() + ":" + std::getenv("PATH")).c_str());
        Json args = test::json(c.args);
        args["projectRoot"] = remotes.mine;
        auto answer = call(c.command, args);
        // An unexpected success is turned into "answered ...", which equals none of the expected
        // texts, so the failure shows what the call said.
        EXPECT_EQ(answer ? "answered " + answer->dump() : answer.error().text, c.answer);
        c.nothing_changed(remotes);
    }
}

}  // namespace
}  // namespace vd
