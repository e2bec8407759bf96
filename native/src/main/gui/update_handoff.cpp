/*
 * Checks for updates, installs the one a window was offered, and restarts the program once the
 * guarded windows have closed. Checks and installs run on detached threads that work on copies and
 * post their results to the main loop, where the offers, the install flag and the restart plan are
 * changed. A window can install only after a check of its own has found an update, and one install
 * runs at a time. The restart is a chain: the destruction of one guarded window leads to the
 * request to the next, and a cancelled prompt drops the plan.
 */
#include "main/gui/update_handoff.hpp"

#include <thread>

#include "common/settings.hpp"
#include "platform/gui/bridge_script.hpp"
#include "platform/gui/main_loop.hpp"
#include "updater/updater.hpp"

namespace vd {
namespace {

constexpr const char* kRestartCancelled =
    "A window with unsaved changes stayed open, so the program was not restarted.";

// A length that is not above zero is sent as null: Started with 0 gives {"event": "Started",
// "data": {"contentLength": null}}. Finished leaves the switch and carries no data.
Json progress_json(const UpdateProgress& p) {
    switch (p.kind) {
        case UpdateProgress::Started:
            return Json{{"event", "Started"},
                        {"data", {{"contentLength", p.value > 0 ? Json(p.value) : Json(nullptr)}}}};
        case UpdateProgress::Progress:
            return Json{{"event", "Progress"}, {"data", {{"chunkLength", p.value}}}};
        case UpdateProgress::Finished:
            break;
    }
    return Json{{"event", "Finished"}};
}

}  // namespace

void UpdateHandoff::facility(WebWindow& window, const std::string& op,
                             std::shared_ptr<BridgeReply> reply) {
    UpdaterConfig config;
    config.endpoint = settings().update_endpoint;
    config.public_key = settings().update_pubkey;
    config.current_version = kAppVersion;
    config.program_path = options_.program_path;
    config.allow_loopback_http = options_.automation;
    config.min_bytes_per_second = settings().download_min_bytes_per_second;
    config.stall_seconds = static_cast<long>(settings().download_stall_seconds);
    const std::string label = window.label();
    std::weak_ptr<int> alive = lifetime_;

    if (op == "updater.check") {
        std::thread([this, alive, config, label, reply] {
            auto found = check_for_update(config);
            run_on_main([this, alive, config, label, reply, found = std::move(found)] {
                if (alive.expired())
                    return;
                // A failed check leaves the window's earlier offer in place, a check without a
                // find removes it, and a new find replaces it.
                if (!found) {
                    reply->reject(found.error().text);
                } else if (!found->has_value()) {
                    offers_.erase(label);
                    reply->resolve(nullptr);
                } else {
                    offers_.insert_or_assign(label, **found);
                    reply->resolve(offer_json(**found, config.current_version));
                }
            });
        }).detach();
        return;
    }

    // Any operation other than the check arrives here and is treated as an install.
    auto offer = offers_.find(label);
    if (offer == offers_.end()) {
        reply->reject("No update to install: check for one first.");
        return;
    }
    if (installing_) {
        reply->reject("An update is being installed already.");
        return;
    }
    if (config.program_path.empty()) {
        reply->reject("Cannot install the update: the program's own file is unknown.");
        return;
    }
    // Set here on the main thread, before the worker starts, so a second request is refused from
    // this moment on.
    installing_ = true;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    installer_ = label;
    config.cancel = cancel_;
    // The release is copied into the thread, because a new check or the closing of the window can
    // drop the stored offer during the download.
    std::thread([this, alive, config, label, reply, release = offer->second] {
        auto send = [this, alive, label](const Json& payload) {
            run_on_main([this, alive, label, payload] {
                if (alive.expired())
                    return;
                // The window is looked up anew for each event, since it may close during the
                // download; its progress is then dropped.
                if (WebWindow* w = windows_.find(label))
                    w->deliver_event(update_progress_event, payload);
            });
        };
        Status done = download_and_install(
            config, release, [&](const UpdateProgress& p) { send(progress_json(p)); });
        run_on_main([this, alive, reply, done = std::move(done)] {
            if (alive.expired())
                return;
            // All three are cleared before the reply, so another install can begin and a late
            // cancel finds no flag to set.
            installing_ = false;
            cancel_.reset();
            installer_.clear();
            if (done)
                reply->resolve(nullptr);
            else
                reply->reject(done.error().text);
        });
    }).detach();
}

void UpdateHandoff::cancel_download() {
    if (cancel_)
        cancel_->store(true);
}

// Windows whose pages may put a close off (a prompt for unsaved work) are asked one at a time;
// the restart goes on once each has closed, and stops when one of them stays.
void UpdateHandoff::restart_after_closing_windows(WebWindow& caller,
                                                  std::shared_ptr<BridgeReply> reply) {
    if (restart_plan_) {
        reply->reject("A restart is under way already.");
        return;
    }
    RestartPlan plan;
    plan.reply = std::move(reply);
    // The caller is left out, as are windows without a close handler. If that leaves no guarded
    // window, the restart is requested at once.
    for (const std::string& label : windows_.labels()) {
        WebWindow* w = windows_.find(label);
        if (w != nullptr && label != caller.label() && w->close_handler_count() > 0)
            plan.guarded.push_back(label);
    }
    restart_plan_ = std::move(plan);
    advance_restart();
}

void UpdateHandoff::advance_restart() {
    if (!restart_plan_ || !restart_plan_->closing.empty())
        return;
    RestartPlan& plan = *restart_plan_;
    while (!plan.guarded.empty()) {
        const std::string label = plan.guarded.front();
        plan.guarded.erase(plan.guarded.begin());
        // A window may have closed by itself since the plan was made; its label is then skipped.
        if (WebWindow* w = windows_.find(label)) {
            // Noted before the request, because window_gone and close_cancelled recognise the
            // window by this label.
            plan.closing = label;
            w->request_close();
            return;  // its destruction or its cancelled prompt moves on
        }
    }
    // Nothing left that could hold unsaved work: the rest closes with the loop.
    std::shared_ptr<BridgeReply> reply = std::move(plan.reply);
    // The reply has been moved out first, as plan refers to what is destroyed here.
    restart_plan_.reset();
    reply->resolve(nullptr);
    app_.request_restart();
}

void UpdateHandoff::window_gone(const std::string& label) {
    offers_.erase(label);
    // Nobody is left to restart into an update whose window went away.
    if (label == installer_)
        cancel_download();
    // Only the window being asked moves the plan on. With A asked and B still listed, the end of B
    // changes nothing here, and advance_restart later passes over it.
    if (!restart_plan_ || restart_plan_->closing != label)
        return;
    restart_plan_->closing.clear();
    // Not from inside the toolkit's destroy handler: the next window is asked from the loop.
    std::weak_ptr<int> alive = lifetime_;
    run_on_main([this, alive] {
        if (!alive.expired())
            advance_restart();
    });
}

void UpdateHandoff::close_cancelled(WebWindow& window) {
    if (!restart_plan_ || restart_plan_->closing != window.label())
        return;
    std::shared_ptr<BridgeReply> reply = std::move(restart_plan_->reply);
    // Dropping the plan lets a later restart begin afresh; windows that have closed already stay
    // closed.
    restart_plan_.reset();
    reply->reject(kRestartCancelled);
}

}  // namespace vd
