#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/process.hpp"

namespace vd {

// A user action on a project's git queue that Cancel may stop: a push, a pull, the one-step
// set-aside. The page names it by a ticket of its own choosing; a cancel that arrives while the
// action still waits in the queue stops it at its start. An empty ticket cannot be cancelled by a
// page. While a scope is open, the network runs its thread starts carry its cancel.
class GitActionScope {
  public:
    // `holds_stash`: the action sets files aside and gives them back itself, so the program's
    // exit waits for it (see finish_git_actions_at_exit).
    GitActionScope(std::string project_root, std::string ticket, bool holds_stash = false);
    ~GitActionScope();
    GitActionScope(const GitActionScope&) = delete;
    GitActionScope& operator=(const GitActionScope&) = delete;

    bool cancelled() const { return cancel_->requested(); }

  private:
    std::string project_root_;
    std::string ticket_;
    bool holds_stash_;
    std::shared_ptr<ProcessCancel> cancel_;
    GitActionScope* outer_;
};

// The cancel of the scope open on this thread; none outside one.
std::shared_ptr<ProcessCancel> current_git_cancel();

// Stops the action of `ticket` on `project_root`: its git child now when it runs, else at its
// start. Answers whether it was running.
bool cancel_git_action(const std::string& project_root, const std::string& ticket);

// At the program's exit: actions that hold files aside are stopped at their network step and
// waited for (at most `limit`), so the files are given back before the process ends.
void finish_git_actions_at_exit(std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace vd
