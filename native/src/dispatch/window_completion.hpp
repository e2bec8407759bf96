#pragma once

#include <functional>
#include <memory>

#include "common/bridge_message.hpp"
#include "dispatch/command_types.hpp"

namespace vd {

// How an answer reaches a page, from whichever thread the command ended on.
struct WindowAnswerRoute {
    // Whether the calling window is still the one that made the call; main thread.
    std::function<bool()> window_open;
    // Hands the answer to the page; main thread.
    std::function<void(BridgeAnswer&&)> answer;
    // Lets go of a call whose window has closed; main thread.
    std::function<void()> drop;
    // Whether the caller is on the main thread, and how work is queued to it.
    std::function<bool()> on_main;
    std::function<void(std::function<void()>)> post_to_main;
};

// The completion of one page call: the answer is made on the thread the command ended on and
// crosses to the main thread, behind whatever the command queued there before (its events); it
// is dropped when the window has gone meanwhile.
std::shared_ptr<Completion> window_completion(WindowAnswerRoute route);

}  // namespace vd
