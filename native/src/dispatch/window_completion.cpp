/*
 * Carries a command's outcome to the page: it is converted on the answering thread, then delivered
 * or dropped on the main thread.
 */
#include "dispatch/window_completion.hpp"

namespace vd {

std::shared_ptr<Completion> window_completion(WindowAnswerRoute route) {
    auto shared = std::make_shared<WindowAnswerRoute>(std::move(route));
    return std::make_shared<Completion>([shared](const Result<Json>& outcome) {
        auto answer = std::make_shared<BridgeAnswer>(bridge_answer(outcome));
        // Runs once: the answer's text moves on to the page.
        auto deliver = [shared, answer] {
            // Asked at delivery time, because the window can close while this closure waits in the
            // main queue.
            if (shared->window_open())
                shared->answer(std::move(*answer));
            else
                shared->drop();
        };
        if (shared->on_main())
            deliver();
        else
            shared->post_to_main(std::move(deliver));
    });
}

}  // namespace vd
