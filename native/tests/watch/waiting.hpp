#pragma once

#include <chrono>
#include <thread>

namespace vd::test {

// Polls `condition` until it holds or `bound` has passed; answers whether it held. Watcher
// notifications arrive on another thread, so every expectation about them waits like this.
template <class Condition>
bool wait_until(Condition condition, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace vd::test
