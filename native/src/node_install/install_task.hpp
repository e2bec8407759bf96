#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/result.hpp"
#include "dispatch/command_types.hpp"

namespace vd {

// Holds one kind of installation's "running" flag; two runs of it would write the same folder.
class InstallSlot {
  public:
    // None when another run holds the flag.
    static std::optional<InstallSlot> take(std::atomic<bool>& busy);
    InstallSlot(InstallSlot&& other) noexcept : busy_(std::exchange(other.busy_, nullptr)) {}
    InstallSlot& operator=(InstallSlot&&) = delete;
    ~InstallSlot() { release(); }
    void release();

  private:
    explicit InstallSlot(std::atomic<bool>& busy) : busy_(&busy) {}
    std::atomic<bool>* busy_;
};

// Runs `body` on a thread of its own and answers `done` with its text or error. The slot is
// released before the answer, so a caller that starts again on the answer is not refused. No
// exception leaves the thread: one becomes the error "`crash_prefix`: <what>".
void start_install_task(InstallSlot slot, std::shared_ptr<Completion> done,
                        std::function<Result<std::string>()> body, std::string crash_prefix);

}  // namespace vd
