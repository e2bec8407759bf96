// Setting files aside for a pull and giving them back, as one action of the git queue: it ends
// the same when the window that asked is gone, gives the files back at the program's exit, keeps
// them in the stash when they clash with the pull, and a stash it kept is found again later.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <thread>

#include "common/paths.hpp"
#include "dispatch/command_dispatcher.hpp"
#include "dispatch/command_queues.hpp"
#include "git/git_actions.hpp"
#include "git_test_helpers.hpp"
#include "support/commands.hpp"
#include "support/git_env.hpp"
#include "support/git_fixture.hpp"

namespace vd {
namespace {

using test::call;
using test::eventually;
using test::git;
using test::read_file;
using test::write_file;

constexpr const char* kHeld = "Docs app: held while syncing";

class GitSetAsideTest : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
    test::GitRemotes remotes;
    test::TempDir gate;

    void SetUp() override {
        remotes.commit_file(remotes.theirs, ".project/docs/t.md", "t\n", "theirs adds t");
        remotes.push(remotes.theirs);
        write_file(remotes.mine + "/README.md", "a developer's work in progress\n");
        write_file(remotes.mine + "/notes.txt", "untracked scratch\n");
    }

    // Publishing when a commit message is given.
    Json args(const std::optional<std::string>& message = std::nullopt) {
        return Json{{"projectRoot", remotes.mine},
                    {"paths", std::vector<std::string>{"README.md", "notes.txt"}},
                    {"publish", message.has_value()},
                    {"commitMessage", message.value_or("")}};
    }
    Result<Json> set_aside_and_pull(const std::optional<std::string>& message = std::nullopt) {
        return call("git_set_aside_and_pull", args(message));
    }
    std::string stashes() { return git(remotes.mine, {"stash", "list", "--format=%gs"}); }
    std::string rev(const std::string& dir, const std::string& name) {
        return git(dir, {"rev-parse", name});
    }
    void expect_files_back() {
        EXPECT_EQ(read_file(remotes.mine + "/README.md"), "a developer's work in progress\n");
        EXPECT_EQ(read_file(remotes.mine + "/notes.txt"), "untracked scratch\n");
        EXPECT_EQ(stashes(), "");
    }

    // The remote is reached through an ssh command that holds every connection until the gate
    // opens, so a test can act while the pull is under way.
    void pull_through_gate() {
        const std::string script = gate / "ssh";
        write_file(script, "#!/bin/sh\n: > '" + gate.path() + "/started'\nwhile [ ! -e '" +
                               gate.path() +
                               "/open' ]; do sleep 0.05; done\nfor last; do :; done\n"
                               "exec sh -c \"$last\"\n");
        ::chmod(script.c_str(), 0755);
        git(remotes.mine, {"config", "core.sshCommand", script});
        git(remotes.mine, {"config", "ssh.variant", "simple"});
        git(remotes.mine, {"remote", "set-url", "origin", "ssh://gate" + remotes.remote});
    }
    bool pull_started() { return path_exists(gate / "started"); }
    void open_gate() { write_file(gate / "open", ""); }
};

TEST_F(GitSetAsideTest, PullsAndGivesTheFilesBack) {
    const Json pulled = set_aside_and_pull().value();
    EXPECT_EQ(pulled.get<std::string>().rfind("Updating ", 0), 0u) << pulled;
    EXPECT_EQ(rev(remotes.mine, "HEAD"), rev(remotes.theirs, "HEAD"));
    expect_files_back();
}

TEST_F(GitSetAsideTest, CommitsTheDocsInBetweenAndPublishesThem) {
    write_file(remotes.mine + "/.project/docs/a.md", "# A\n");
    ASSERT_TRUE(set_aside_and_pull("Add a.md").ok());
    // The docs' commit and the teammate's, joined by a merge.
    EXPECT_EQ(git(remotes.remote, {"log", "--format=%s", "--no-merges", "main"}),
              "Add a.md\ntheirs adds t\nstart\n");
    EXPECT_EQ(rev(remotes.remote, "main"), rev(remotes.mine, "HEAD"));
    expect_files_back();
}

TEST_F(GitSetAsideTest, PublishingWithNoDocsChangedPushesTheCommitsMadeBefore) {
    remotes.commit_file(remotes.mine, ".project/docs/earlier.md", "e\n", "earlier commit");
    ASSERT_TRUE(set_aside_and_pull("Update docs").ok());
    EXPECT_EQ(git(remotes.remote, {"log", "--format=%s", "--no-merges", "main"}),
              "earlier commit\ntheirs adds t\nstart\n");
    EXPECT_EQ(rev(remotes.remote, "main"), rev(remotes.mine, "HEAD"));
    expect_files_back();
}

TEST_F(GitSetAsideTest, APullAloneCommitsAndPushesNothing) {
    write_file(remotes.mine + "/.project/docs/index.md", "# Home, edited\n");
    git(remotes.mine, {"add", ".project/docs/index.md"});
    git(remotes.mine, {"commit", "-q", "-m", "local only"});
    ASSERT_TRUE(set_aside_and_pull().ok());
    EXPECT_EQ(git(remotes.remote, {"log", "--format=%s", "main"}), "theirs adds t\nstart\n");
    expect_files_back();
}

// The window that asked is closed while the pull runs: its answer goes nowhere, the files come
// back all the same.
TEST_F(GitSetAsideTest, FinishesWhenTheWindowIsGone) {
    pull_through_gate();
    CommandQueues queues;
    test::RecordingSink events;
    auto answered = std::make_shared<std::atomic<bool>>(false);
    CallRecord record;
    record.name = "git_set_aside_and_pull";
    record.args = args();
    record.caller = CallerWindow{"project-00000001", "app://localhost/index.html?path=x"};
    record.completion =
        std::make_shared<Completion>([answered](const Result<Json>&) { answered->store(true); });
    ASSERT_TRUE(command_dispatcher(test::core_commands(), std::move(record), events, &queues));

    ASSERT_TRUE(eventually([&] { return pull_started(); }));
    // Set aside while the pull waits.
    EXPECT_EQ(read_file(remotes.mine + "/README.md"), "readme\n");
    EXPECT_FALSE(path_exists(remotes.mine + "/notes.txt"));
    EXPECT_EQ(stashes(), std::string("On main: ") + kHeld + "\n");

    open_gate();
    queues.wait_until_idle();
    EXPECT_TRUE(answered->load());
    EXPECT_EQ(rev(remotes.mine, "HEAD"), rev(remotes.theirs, "HEAD"));
    expect_files_back();
}

// The last window closed and the program ends: the pull is given up, the files are not.
TEST_F(GitSetAsideTest, TheProgramsExitGivesTheFilesBack) {
    pull_through_gate();
    const std::string head = rev(remotes.mine, "HEAD");
    std::optional<Result<Json>> outcome;
    std::thread action([&] { outcome = call("git_set_aside_and_pull", args()); });
    ASSERT_TRUE(eventually([&] { return pull_started(); }));
    finish_git_actions_at_exit();
    action.join();

    const Json error = test::json(outcome->error().text);
    EXPECT_EQ(error["kind"], "cancelled");
    EXPECT_EQ(error["message"],
              "Nothing was pulled: your branch and files are as they were. Your set-aside files "
              "are back.");
    EXPECT_EQ(rev(remotes.mine, "HEAD"), head);
    expect_files_back();
}

TEST_F(GitSetAsideTest, FilesThatClashWithThePullStayInTheStash) {
    remotes.commit_file(remotes.theirs, "README.md", "the teammate's readme\n", "theirs readme");
    remotes.push(remotes.theirs);
    const Json error = test::json(set_aside_and_pull().error().text);
    EXPECT_EQ(error["kind"], "stash_kept");
    EXPECT_EQ(error["files"], Json::array({"README.md", "notes.txt"}));
    EXPECT_EQ(error["message"], "the set-aside changes clash with the pulled ones in README.md");
    EXPECT_EQ(rev(remotes.mine, "HEAD"), rev(remotes.theirs, "HEAD"));
    EXPECT_EQ(stashes(), std::string("On main: ") + kHeld + "\n");
    EXPECT_NE(git(remotes.mine, {"stash", "show", "-p", "stash@{0}"})
                  .find("+a developer's work in progress"),
              std::string::npos);

    // Found again, as the window asks when it opens.
    const Json held = call("git_held_stash", Json{{"projectRoot", remotes.mine}}).value();
    EXPECT_EQ(held["ref"], "stash@{0}");
    EXPECT_EQ(held["files"], Json::array({"README.md", "notes.txt"}));
}

// A process that ended between setting aside and giving back left the stash: the next window
// finds it (not the user's own stash above it) and gives it back on request.
TEST_F(GitSetAsideTest, AStashLeftBehindIsFoundAndGivenBack) {
    git(remotes.mine, {"stash", "push", "-q", "--include-untracked", "-m", kHeld, "--", "README.md",
                       "notes.txt"});
    write_file(remotes.mine + "/.project/docs/index.md", "the user's own stash\n");
    git(remotes.mine, {"stash", "push", "-q", "-m", "wip"});

    const Json held = call("git_held_stash", Json{{"projectRoot", remotes.mine}}).value();
    EXPECT_EQ(held["ref"], "stash@{1}");
    EXPECT_EQ(held["files"], Json::array({"README.md", "notes.txt"}));

    const Json stale =
        test::json(call("git_give_back", Json{{"projectRoot", remotes.mine}, {"sha", "0123abcd"}})
                       .error()
                       .text);
    EXPECT_EQ(stale["kind"], "other");

    ASSERT_TRUE(
        call("git_give_back", Json{{"projectRoot", remotes.mine}, {"sha", held["sha"]}}).ok());
    EXPECT_EQ(read_file(remotes.mine + "/README.md"), "a developer's work in progress\n");
    EXPECT_EQ(read_file(remotes.mine + "/notes.txt"), "untracked scratch\n");
    EXPECT_EQ(stashes(), "On main: wip\n");
    EXPECT_EQ(call("git_held_stash", Json{{"projectRoot", remotes.mine}}).value(), nullptr);
}

}  // namespace
}  // namespace vd
