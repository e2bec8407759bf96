#pragma once

#include <functional>

namespace vd {

// Queues `work` to run on the main thread's event loop, after whatever is queued already, from
// any thread. Every GTK and WebKit call of a worker's result goes through here.
void run_on_main(std::function<void()> work);

// Runs `work` after `milliseconds` on the main loop.
void run_on_main_after(unsigned milliseconds, std::function<void()> work);

// Whether the caller is the thread that runs the main loop.
bool on_main_thread();

}  // namespace vd
