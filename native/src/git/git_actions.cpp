/*
 * Tracks running git actions so that other threads can cancel them or wait for their end. A
 * GitActionScope enters itself in a process-wide list for its lifetime, and in thread-local
 * variables from which current_git_cancel() serves code on the same thread. A cancel that matches
 * no running action is kept for a scope opened later with the same project root and ticket. The
 * registry's mutex guards both lists.
 */
#include "git/git_actions.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace vd {
namespace {

struct Running {
    std::string project_root;
    std::string ticket;
    bool holds_stash;
    std::shared_ptr<ProcessCancel> cancel;
};

// Cancels for tickets whose action had not started; a few suffice, since a page cancels only
// the action it waits for.
constexpr size_t kEarlyCancelsKept = 32;

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Running> running;
    std::deque<std::pair<std::string, std::string>> early;
};

Registry& registry() {
    static Registry* instance = new Registry;  // outlives queue threads still running at exit
    return *instance;
}

thread_local GitActionScope* current_scope = nullptr;
thread_local std::shared_ptr<ProcessCancel> current_cancel;

}  // namespace

GitActionScope::GitActionScope(std::string project_root, std::string ticket, bool holds_stash)
    : project_root_(std::move(project_root)),
      ticket_(std::move(ticket)),
      holds_stash_(holds_stash),
      cancel_(std::make_shared<ProcessCancel>()),
      outer_(current_scope) {
    Registry& r = registry();
    {
        // Looking for an early cancel and joining `running` happen under one lock; a cancel
        // arriving between two separate locks would be stored too late to be seen.
        std::lock_guard lock(r.mutex);
        if (!ticket_.empty()) {
            const auto early =
                std::find(r.early.begin(), r.early.end(), std::pair(project_root_, ticket_));
            if (early != r.early.end()) {
                // A kept cancel works once, so a later action with the same ticket is not stopped
                // by it.
                r.early.erase(early);
                cancel_->request();
            }
        }
        r.running.push_back({project_root_, ticket_, holds_stash_, cancel_});
    }
    current_scope = this;
    current_cancel = cancel_;
}

// Scopes must close on the thread that opened them, innermost first, because each puts its
// `outer_` back as the current one.
GitActionScope::~GitActionScope() {
    current_scope = outer_;
    current_cancel = outer_ != nullptr ? outer_->cancel_ : nullptr;
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        // Matched by the cancel object, which is unique to a scope; root and ticket may repeat, as
        // with empty tickets.
        std::erase_if(r.running, [&](const Running& run) { return run.cancel == cancel_; });
    }
    r.changed.notify_all();
}

std::shared_ptr<ProcessCancel> current_git_cancel() {
    return current_cancel;
}

bool cancel_git_action(const std::string& project_root, const std::string& ticket) {
    if (ticket.empty())
        return false;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const Running& run : r.running) {
        if (run.project_root == project_root && run.ticket == ticket) {
            run.cancel->request();
            return true;
        }
    }
    r.early.emplace_back(project_root, ticket);
    // The oldest goes first: a 33rd early cancel pushes out the first, so cancels whose action
    // never comes cannot pile up.
    if (r.early.size() > kEarlyCancelsKept)
        r.early.pop_front();
    return false;
}

void finish_git_actions_at_exit(std::chrono::milliseconds limit) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    auto holding = [&] {
        return std::any_of(r.running.begin(), r.running.end(),
                           [](const Running& run) { return run.holds_stash; });
    };
    for (const Running& run : r.running) {
        if (run.holds_stash)
            run.cancel->request();
    }
    // The wait releases the mutex, which the scopes' destructors need to remove their entries.
    // With no stash held it returns at once.
    r.changed.wait_for(lock, limit, [&] { return !holding(); });
}

}  // namespace vd
