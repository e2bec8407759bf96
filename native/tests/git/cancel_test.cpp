// Cancel during a push or a pull to a server that never answers: git and the helpers it started
// end, and the answer says where the repository stands.
#include <dirent.h>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "common/paths.hpp"
#include "git/git_actions.hpp"
#include "git_test_helpers.hpp"
#include "platform/process.hpp"
#include "support/commands.hpp"
#include "support/git_env.hpp"
#include "support/git_fixture.hpp"
#include "support/http_server.hpp"

namespace vd {
namespace {

using test::call;
using test::eventually;
using test::git;
using test::HttpReply;
using test::read_file;
using test::write_file;

// Whether any process's command line holds `needle`.
bool process_running_with(const std::string& needle) {
    // Reads the command lines from /proc, where arguments are separated by zero bytes, so the
    // needle has to lie within one argument.
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return false;
    bool found = false;
    while (dirent* entry = ::readdir(proc)) {
        // Only entries with a number for a name are processes.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        std::string cmdline;
        try {
            cmdline = read_file(std::string("/proc/") + entry->d_name + "/cmdline");
        } catch (...) {
            continue;  // ended meanwhile
        }
        if (cmdline.find(needle) != std::string::npos) {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

TEST(ProcessCancel, EndsTheChildsWholeGroup) {
    test::TempDir tmp;
    const std::string marker = tmp / "grandchild-marker";
    auto cancel = std::make_shared<ProcessCancel>();
    // The inner shell, a grandchild, carries the marker in its command line.
    ProcessSpec spec;
    spec.program = "sh";
    // The command after sleep keeps the inner shell alive, as it could otherwise be replaced by
    // sleep and lose the marker. "&" and "wait" keep the outer shell running as the direct child.
    spec.args = {"-c", "sh -c 'sleep 300; : " + marker + "' & wait"};
    spec.cancel = cancel;
    std::optional<Result<ProcessOutput, SpawnError>> outcome;
    // run_process returns only when the child has ended, so it needs its own thread. The outcome
    // is read after join(), which makes a lock needless.
    std::thread run([&] { outcome = run_process(spec); });
    ASSERT_TRUE(eventually([&] { return process_running_with(marker); }));
    cancel->request();
    run.join();
    // A cancelled run is still an ok result, since the child did start; the cancelled flag tells
    // it apart.
    ASSERT_TRUE(outcome->ok());
    EXPECT_TRUE((*outcome)->cancelled);
    EXPECT_FALSE((*outcome)->success());
    EXPECT_TRUE(eventually([&] { return !process_running_with(marker); }));
}

// A request made before the run is remembered by the shared object. The result is again ok and
// cancelled, and the missing file shows that touch never ran.
TEST(ProcessCancel, AskedBeforeTheStartStartsNothing) {
    test::TempDir tmp;
    auto cancel = std::make_shared<ProcessCancel>();
    cancel->request();
    ProcessSpec spec;
    spec.program = "touch";
    spec.args = {tmp / "made"};
    spec.cancel = cancel;
    auto outcome = run_process(spec);
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_FALSE(path_exists(tmp / "made"));
}

// A repository with a remote, and a local HTTP server that can take the remote's place. A test
// first calls silent_remote() with the service its command will ask for, then start_and_cancel().
class GitCancelTest : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
    test::GitRemotes remotes;
    test::HttpServer server;

    // The remote becomes a server that takes the request and then sends nothing.
    void silent_remote(const std::string& service) {
        // The first thing git asks over HTTP is info/refs with the service in the query:
        // git-receive-pack for a push, git-upload-pack for a pull. The route matches only the one
        // named here.
        server.route(
            "/x.git/info/refs?service=" + service,
            HttpReply{200, "OK", std::string(4096, 'x'), true, std::nullopt, 0, std::nullopt});
        git(remotes.mine, {"remote", "set-url", "origin", server.url() + "/x.git"});
    }
    // Runs the command on a second thread, cancels it by its ticket and returns the error, whose
    // text is itself JSON with a kind and a message.
    Json start_and_cancel(const char* command, const std::string& ticket) {
        std::optional<Result<Json>> outcome;
        std::thread action([&] {
            outcome = call(command, Json{{"projectRoot", remotes.mine}, {"ticket", ticket}});
        });
        // Waiting for a request to arrive makes sure that git is already talking to the server, so
        // the cancel meets a running transfer and not one yet to start.
        const bool asked = eventually([&] { return !server.requests().empty(); });
        const Json cancelled =
            call("git_cancel", Json{{"projectRoot", remotes.mine}, {"ticket", ticket}}).value();
        // Joined before the checks, because the other thread writes the outcome.
        action.join();
        EXPECT_TRUE(asked);
        // True means that the ticket belonged to a running action; the early cancel below gets
        // false.
        EXPECT_EQ(cancelled, true);
        // git's HTTP helper was in the same process group and went with it.
        EXPECT_TRUE(eventually([&] { return !process_running_with(server.url()); }));
        return test::json(outcome->error().text);
    }
    std::string rev(const std::string& dir, const std::string& name) {
        return git(dir, {"rev-parse", name});
    }
};

TEST_F(GitCancelTest, PushToASilentServer) {
    remotes.commit_file(remotes.mine, ".project/docs/a.md", "a\n", "add a");
    silent_remote("git-receive-pack");
    const Json error = start_and_cancel("git_push", "push-1");
    EXPECT_EQ(error["kind"], "cancelled");
    EXPECT_EQ(error["message"],
              "Nothing more was sent: your commits are saved on this computer, and the cloud may "
              "not have them yet.");
    // The cancel ends only the transfer, so the local commit is still there.
    EXPECT_EQ(git(remotes.mine, {"log", "-1", "--format=%s"}), "add a\n");
}

TEST_F(GitCancelTest, PullFromASilentServer) {
    // Noted before the pull, to show afterwards that the branch has not moved.
    const std::string head = rev(remotes.mine, "HEAD");
    silent_remote("git-upload-pack");
    const Json error = start_and_cancel("git_pull", "pull-1");
    EXPECT_EQ(error["kind"], "cancelled");
    EXPECT_EQ(error["message"], "Nothing was pulled: your branch and files are as they were.");
    EXPECT_EQ(rev(remotes.mine, "HEAD"), head);
    // A lock file left by a killed git would make later git runs on this repository fail.
    EXPECT_FALSE(path_exists(remotes.mine + "/.git/index.lock"));
}

// The page cancels what it waits for, which may still sit behind another run of the queue.
TEST_F(GitCancelTest, ACancelBeforeTheStartStopsTheRunAtItsStart) {
    // Nothing runs under this ticket yet, hence false, but the ticket is remembered for the push
    // that follows.
    EXPECT_EQ(call("git_cancel", Json{{"projectRoot", remotes.mine}, {"ticket", "early"}}).value(),
              false);
    remotes.commit_file(remotes.mine, ".project/docs/a.md", "a\n", "add a");
    const std::string remote_before = rev(remotes.remote, "main");
    const Json error = test::json(
        call("git_push", Json{{"projectRoot", remotes.mine}, {"ticket", "early"}}).error().text);
    EXPECT_EQ(error["kind"], "cancelled");
    // The remote works here and there is a commit to send, so an unchanged branch shows that the
    // push was stopped.
    EXPECT_EQ(rev(remotes.remote, "main"), remote_before);

    // Another ticket, or none, is not stopped by it.
    EXPECT_TRUE(call("git_push", Json{{"projectRoot", remotes.mine}, {"ticket", "later"}}).ok());
    // The same commit now arrives, so the early cancel left nothing behind that blocks other
    // tickets.
    EXPECT_EQ(rev(remotes.remote, "main"), rev(remotes.mine, "HEAD"));
}

}  // namespace
}  // namespace vd
