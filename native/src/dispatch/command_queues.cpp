#include "dispatch/command_queues.hpp"

#include <cstdio>
#include <exception>
#include <thread>

#include "platform/crash_report.hpp"

namespace vd {

CommandQueues::CommandQueues() : state_(std::make_shared<State>()) {}

void CommandQueues::run_guarded(const Work& work) {
    // Work answers its own call; an exception escaping it would end the program from a thread
    // nobody joins. The dispatcher's jobs catch their own, so reaching here is a bug worth a line.
    try {
        work();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "verdalune-docs: queued work failed: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "verdalune-docs: queued work failed\n");
    }
}

void CommandQueues::post(const std::string& lane, Work work) {
    bool start = false;
    {
        std::lock_guard lock(state_->mutex);
        auto [it, created] = state_->lanes.try_emplace(lane);
        it->second.pending.push_back(std::move(work));
        // A lane that existed already has a thread draining it.
        if (created) {
            ++state_->busy;
            start = true;
        }
    }
    if (start)
        std::thread([state = state_, lane] {
            use_signal_stack_on_this_thread();
            drain(state, lane);
        }).detach();
}

void CommandQueues::drain(const std::shared_ptr<State>& state, const std::string& lane) {
    for (;;) {
        Work next;
        {
            std::lock_guard lock(state->mutex);
            auto it = state->lanes.find(lane);
            if (it->second.pending.empty()) {
                state->lanes.erase(it);
                if (--state->busy == 0)
                    state->idle.notify_all();
                return;
            }
            next = std::move(it->second.pending.front());
            it->second.pending.pop_front();
        }
        run_guarded(next);
    }
}

void CommandQueues::post_independent(Work work) {
    {
        std::lock_guard lock(state_->mutex);
        ++state_->busy;
    }
    std::thread([state = state_, work = std::move(work)] {
        use_signal_stack_on_this_thread();
        run_guarded(work);
        std::lock_guard lock(state->mutex);
        if (--state->busy == 0)
            state->idle.notify_all();
    }).detach();
}

void CommandQueues::wait_until_idle() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return state_->busy == 0; });
}

}  // namespace vd
