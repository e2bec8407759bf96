/*
 * Runs an installation on its own thread, one at a time for each flag: the caller takes an
 * InstallSlot, start_install_task moves it into the thread, and `done` gets the outcome of `body`.
 */
#include "node_install/install_task.hpp"

#include <exception>
#include <thread>

namespace vd {

std::optional<InstallSlot> InstallSlot::take(std::atomic<bool>& busy) {
    // exchange tests and sets in one step, so two simultaneous callers cannot both get the slot.
    if (busy.exchange(true))
        return std::nullopt;
    return InstallSlot(busy);
}

void InstallSlot::release() {
    // Runs again from the destructor after a call by hand; the null pointer keeps that second call
    // from clearing a flag a newer run has taken.
    if (busy_ != nullptr)
        std::exchange(busy_, nullptr)->store(false);
}

void start_install_task(InstallSlot slot, std::shared_ptr<Completion> done,
                        std::function<Result<std::string>()> body, std::string crash_prefix) {
    // Detached: the thread owns everything it touches, and the event sink lives as long as the
    // program.
    std::thread([slot = std::move(slot), done = std::move(done), body = std::move(body),
                 crash_prefix = std::move(crash_prefix)]() mutable {
        Result<Json> outcome = Json(nullptr);
        try {
            auto result = body();
            outcome = result ? Result<Json>(Json(result.value())) : Result<Json>(result.error());
        } catch (const std::exception& error) {
            outcome = fail(crash_prefix + ": " + error.what());
        } catch (...) {
            outcome = fail(crash_prefix + ": unknown failure");
        }
        slot.release();
        done->answer(outcome);
    }).detach();
}

}  // namespace vd
