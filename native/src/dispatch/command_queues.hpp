#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vd {

// Where blocking command work runs, off the main thread. Work posted under one lane key runs on
// one thread at a time, in posting order; different keys, and work without a key, run in
// parallel. A lane's thread exists only while the lane has work, so idle projects cost nothing.
class CommandQueues {
  public:
    using Work = std::function<void()>;

    CommandQueues();
    // Running work keeps the shared state alive and finishes on its own; nothing waits for it,
    // so a push stuck on a silent remote never holds up the program's exit.
    ~CommandQueues() = default;
    CommandQueues(const CommandQueues&) = delete;
    CommandQueues& operator=(const CommandQueues&) = delete;

    // Runs `work` after every earlier work of `lane`.
    void post(const std::string& lane, Work work);
    // Runs `work` on a thread of its own, beside everything else.
    void post_independent(Work work);

    // Blocks until no work is queued or running. For tests and benchmarks.
    void wait_until_idle();

  private:
    struct Lane {
        std::deque<Work> pending;
    };
    struct State {
        std::mutex mutex;
        std::condition_variable idle;
        std::map<std::string, Lane> lanes;
        size_t busy = 0;  // lanes being drained plus independent work running
    };
    static void drain(const std::shared_ptr<State>& state, const std::string& lane);
    static void run_guarded(const Work& work);

    std::shared_ptr<State> state_;
};

}  // namespace vd
