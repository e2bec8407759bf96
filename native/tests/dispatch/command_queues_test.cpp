/*
 * Checks in what order, and how far side by side, commands run once the dispatcher hands them to
 * queues. Slow commands log their start and end and block at a gate named by their tag, so a test
 * decides when each one may finish. A call passes through the dispatcher into a queue, its handler
 * runs there, and its completion either collects the answer or hands it to a fake main loop. The
 * slow-command tests open the gates, then wait until the queues are idle, because the queued jobs
 * refer to the tests' local objects. The last test compares the core command table with the
 * expected queue of each row.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

#include "dispatch/command_dispatcher.hpp"
#include "dispatch/command_queues.hpp"
#include "dispatch/window_completion.hpp"
#include "support/commands.hpp"

namespace vd {
namespace {

using namespace std::chrono_literals;

// A gate a job waits at until the test opens it; bounded so a broken queue fails, not hangs.
class Gate {
  public:
    // A gate never shuts again, so a test may open it before the job has reached it; the later
    // wait() then returns at once.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Returns false when 10 s pass with the gate still shut. The predicate is tested under the
    // lock, so an open() that came first is not lost and a spurious wakeup does not let the job
    // through.
    bool wait() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return open_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// What ran, in the order it started and ended, and how many ran at once at most.
class RunLog {
  public:
    void start(const std::string& what) {
        std::lock_guard lock(mutex_);
        lines_.push_back("start " + what);
        // The count is raised before it is compared: two starts with no end between them make the
        // peak 1, then 2.
        most_at_once_ = std::max(most_at_once_, ++running_);
        changed_.notify_all();
    }
    // Looks at the jobs between start and end right now, not at how many ever started, so true for
    // 2 means that two jobs overlapped.
    bool wait_running(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return running_ >= count; });
    }
    void end(const std::string& what) {
        std::lock_guard lock(mutex_);
        lines_.push_back("end " + what);
        // No notify here: the waiter in wait_running needs the count to rise, and a decrease
        // cannot make its condition true.
        --running_;
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int most_at_once() const {
        std::lock_guard lock(mutex_);
        return most_at_once_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    int running_ = 0;
    int most_at_once_ = 0;
};

// A table of two slow commands, one per project queue, that log when they start and end; each
// waits at the gate of its call so the test decides when it may finish.
struct SlowCommands {
    RunLog log;
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Gate>> gates;
    CommandTable table;

    // Test and handler may ask in either order; the first one creates the gate and both share it.
    // The mutex covers just the lookup, and the handler waits after it is released, so a blocked
    // job does not keep the test from fetching the gate it has to open.
    std::shared_ptr<Gate> gate(const std::string& tag) {
        std::lock_guard lock(mutex);
        auto& g = gates[tag];
        if (!g)
            g = std::make_shared<Gate>();
        return g;
    }

    SlowCommands() {
        // The handlers capture this, so the object must stay where it is and outlive every job
        // that was queued from its table.
        auto slow = [this](RunsOn runs) {
            return CommandSpec{
                runs == RunsOn::GitQueue ? "slow_git" : "slow_page",
                {{"projectRoot", ArgKind::Text}, {"tag", ArgKind::Text}},
                SyncHandler([this](const CommandArgs& a, CommandContext&) -> Result<Json> {
                    // Arguments are read by position: 1 is the tag, the second entry of the list
                    // above.
                    const std::string tag = a.text(1);
                    log.start(tag);
                    const bool opened = gate(tag)->wait();
                    // Logged before the timeout check, so the running count goes down even when
                    // the gate never opened.
                    log.end(tag);
                    if (!opened)
                        return fail("gate never opened");
                    return Json(tag);
                }),
                runs};
        };
        table.add(slow(RunsOn::GitQueue));
        table.add(slow(RunsOn::PageQueue));
    }
};

// Answers as a page sees them: in the order they were handed to the main thread.
struct Answers {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> values;

    // The callback captures this, so the object must outlive the calls it serves. A failure is
    // kept as a value too: a gate that timed out would appear as "error gate never opened" in the
    // list and fail the comparison.
    std::shared_ptr<Completion> completion() {
        return std::make_shared<Completion>([this](const Result<Json>& outcome) {
            std::lock_guard lock(mutex);
            values.push_back(outcome ? outcome->get<std::string>()
                                     : "error " + outcome.error().text);
            arrived.notify_all();
        });
    }
    bool wait_for(size_t count) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, 10s, [&] { return values.size() >= count; });
    }
};

void dispatch(SlowCommands& commands, CommandQueues& queues, Answers& answers,
              const std::string& name, const std::string& root, const std::string& tag) {
    test::RecordingSink sink;
    CallRecord call;
    call.name = name;
    call.args = Json{{"projectRoot", root}, {"tag", tag}};
    call.completion = answers.completion();
    // True means that the dispatcher took the call; the result arrives later through the
    // completion. The fatal assertion leaves just this helper, not the test that called it.
    ASSERT_TRUE(command_dispatcher(commands.table, std::move(call), sink, &queues));
}

TEST(CommandQueues, OneProjectsGitCommandsRunOneAtATimeAndAnswerInCallOrder) {
    SlowCommands commands;
    CommandQueues queues;
    Answers answers;
    for (const char* tag : {"fetch", "push", "status"})
        dispatch(commands, queues, answers, "slow_git", "/p", tag);
    // The dispatcher returned at once; opening the gates in reverse order changes nothing.
    commands.gate("status")->open();
    commands.gate("push")->open();
    commands.gate("fetch")->open();
    ASSERT_TRUE(answers.wait_for(3));
    // An answer is counted while its job may still be finishing, so the queues must be idle before
    // the values are read without the lock.
    queues.wait_until_idle();
    EXPECT_EQ(answers.values, (std::vector<std::string>{"fetch", "push", "status"}));
    // Each end directly follows its own start. Had two jobs overlapped, "start push" would come
    // before "end fetch".
    EXPECT_EQ(commands.log.lines(),
              (std::vector<std::string>{"start fetch", "end fetch", "start push", "end push",
                                        "start status", "end status"}));
}

TEST(CommandQueues, PageQueueIsNotHeldUpByARunningGitCommand) {
    SlowCommands commands;
    CommandQueues queues;
    Answers answers;
    dispatch(commands, queues, answers, "slow_git", "/p", "push");
    dispatch(commands, queues, answers, "slow_page", "/p", "save");
    // Only the page command may finish now. If it shared a queue with the push, it could not start
    // and the wait below would run out.
    commands.gate("save")->open();
    ASSERT_TRUE(answers.wait_for(1));
    EXPECT_EQ(answers.values.front(), "save");
    commands.gate("push")->open();
    ASSERT_TRUE(answers.wait_for(2));
    queues.wait_until_idle();
}

TEST(CommandQueues, DifferentProjectsRunInParallel) {
    SlowCommands commands;
    CommandQueues queues;
    Answers answers;
    dispatch(commands, queues, answers, "slow_git", "/a", "push a");
    dispatch(commands, queues, answers, "slow_git", "/b", "push b");
    // Both run at once, and /b finishes while /a still waits: one project's push never holds up
    // another's.
    ASSERT_TRUE(commands.log.wait_running(2));
    commands.gate("push b")->open();
    // With the gate of /a still shut, the one answer that can arrive is that of /b.
    ASSERT_TRUE(answers.wait_for(1));
    EXPECT_EQ(answers.values.front(), "push b");
    commands.gate("push a")->open();
    ASSERT_TRUE(answers.wait_for(2));
    queues.wait_until_idle();
}

TEST(CommandQueues, WorkPostedWhileALaneDrainsJoinsItInOrder) {
    CommandQueues queues;
    std::mutex mutex;
    std::vector<int> order;
    for (int i = 0; i < 200; ++i) {
        // i is captured by value because the loop changes it while jobs wait; the rest is by
        // reference, so the wait below must come before those locals are read or destroyed.
        queues.post("lane", [&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
        });
    }
    queues.wait_until_idle();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

// The main thread of these tests: work handed to it waits until the test runs it.
struct FakeMainLoop {
    std::mutex mutex;
    std::deque<std::function<void()>> queued;
    void post(std::function<void()> work) {
        std::lock_guard lock(mutex);
        queued.push_back(std::move(work));
    }
    // Also runs work that is posted while it loops. The lock is released before next() is called,
    // since that work may itself call post() and the mutex is not recursive.
    void run_all() {
        for (;;) {
            std::function<void()> next;
            {
                std::lock_guard lock(mutex);
                if (queued.empty())
                    return;
                next = std::move(queued.front());
                queued.pop_front();
            }
            next();
        }
    }
};

TEST(CommandQueues, LateAnswerForAClosedWindowIsDroppedAndAnOpenWindowGetsItsAnswer) {
    SlowCommands commands;
    CommandQueues queues;
    FakeMainLoop main_loop;
    struct Window {
        bool open = true;
        std::vector<std::string> answers;
        int dropped = 0;
    };
    Window closing, staying;
    // on_main reports false, so answers take the post_to_main route and stay in main_loop until
    // run_all.
    auto completion_for = [&](Window& window) {
        return window_completion({
            .window_open = [&window] { return window.open; },
            .answer =
                [&window](const BridgeAnswer& answer) { window.answers.push_back(answer.text); },
            .drop = [&window] { ++window.dropped; },
            .on_main = [] { return false; },
            .post_to_main = [&](std::function<void()> work) { main_loop.post(std::move(work)); },
        });
    };
    test::RecordingSink sink;
    for (auto [window, tag] : {std::pair{&closing, "push"}, std::pair{&staying, "status"}}) {
        CallRecord call;
        call.name = "slow_git";
        // The tag is part of the root, giving /p/push and /p/status, so the two calls belong to
        // different projects.
        call.args = Json{{"projectRoot", std::string("/p/") + tag}, {"tag", tag}};
        call.completion = completion_for(*window);
        ASSERT_TRUE(command_dispatcher(commands.table, std::move(call), sink, &queues));
    }
    closing.open = false;  // the window closes while its push runs
    commands.gate("push")->open();
    commands.gate("status")->open();
    // Idle first, then run_all: the jobs must have posted their answers before the loop is
    // emptied, or run_all could return with one still to come.
    queues.wait_until_idle();
    main_loop.run_all();
    EXPECT_TRUE(closing.answers.empty());
    EXPECT_EQ(closing.dropped, 1);
    EXPECT_EQ(staying.answers, std::vector<std::string>{R"({"ok":true,"value":"status"})"});
    EXPECT_EQ(staying.dropped, 0);
}

TEST(CommandQueues, EveryRowThatRunsAChildOrWalksTheProjectLeavesTheMainThread) {
    const std::map<std::string, RunsOn> expected = {
        {"list_docs", RunsOn::PageQueue},      {"write_doc", RunsOn::PageQueue},
        {"move_doc", RunsOn::PageQueue},       {"delete_doc", RunsOn::PageQueue},
        {"list_assets", RunsOn::PageQueue},    {"watch_project", RunsOn::PageQueue},
        {"git_push", RunsOn::GitQueue},        {"git_pull", RunsOn::GitQueue},
        {"git_sync_status", RunsOn::GitQueue}, {"git_status", RunsOn::GitQueue},
        {"cli_whoami", RunsOn::Worker},        {"cli_login", RunsOn::Worker},
        {"cli_repo_clone", RunsOn::Worker},    {"reveal_path", RunsOn::Worker},
        {"list_recent", RunsOn::MainThread},   {"git_cancel", RunsOn::MainThread},
    };
    for (const auto& [name, runs] : expected) {
        const CommandSpec* row = test::core_commands().find(name);
        // Fatal, because the row is dereferenced on the next line.
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(runs_on_name(row->runs), runs_on_name(runs)) << name;
    }
    // The map above names just some git rows; this pass also catches a new git_ command that was
    // registered without the git queue.
    for (const CommandSpec& row : test::core_commands().rows()) {
        // git_cancel stops the git queue's current run, so it cannot wait behind it.
        if (row.name.starts_with("git_") && row.name != "git_cancel") {
            EXPECT_EQ(row.runs, RunsOn::GitQueue) << row.name;
        }
    }
}

}  // namespace
}  // namespace vd
