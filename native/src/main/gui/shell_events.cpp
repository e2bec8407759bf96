/*
 * Queues each raised event under a mutex and lets drain() hand them out on the main thread, at
 * once when emit() is called there, otherwise through one drain posted to the main loop for
 * however many events pile up before it runs.
 */
#include "main/gui/shell_events.hpp"

#include "platform/gui/main_loop.hpp"

namespace vd {

void EventHub::emit(std::string_view event, const Json& payload) {
    bool schedule = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::string(event), payload});
        if (!on_main_thread() && !drain_scheduled_) {
            drain_scheduled_ = true;
            schedule = true;
        }
    }
    if (schedule) {
        run_on_main([this] { drain(); });
    } else if (on_main_thread()) {
        drain();
    }
}

void EventHub::add_native_listener(std::string name, Listener listener) {
    listeners_.emplace(std::move(name), std::move(listener));
}

void EventHub::drain() {
    // A listener that raises an event queues it behind the one being delivered.
    if (draining_)
        return;
    draining_ = true;
    for (;;) {
        Pending next;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                // Cleared under the lock that saw the queue empty, so a worker's next event finds
                // the flag down and posts a new drain.
                drain_scheduled_ = false;
                break;
            }
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs unlocked, so a listener may call emit() without deadlocking.
        deliver_(next.name, next.payload);
        auto [begin, end] = listeners_.equal_range(next.name);
        for (auto it = begin; it != end; ++it)
            it->second(next.payload);
    }
    draining_ = false;
}

}  // namespace vd
