// What the pages ask of the native side: commands, events and the framework facilities.
#include "common/settings.hpp"
#include "common/web_rules.hpp"
#include "dispatch/command_dispatcher.hpp"
#include "dispatch/window_completion.hpp"
#include "main/gui/shell_app.hpp"
#include "main/window_label.hpp"
#include "platform/gui/clipboard.hpp"
#include "platform/gui/folder_dialog.hpp"
#include "platform/gui/main_loop.hpp"
#include "platform/gui/opener.hpp"

namespace vd {
namespace {

// A missing key, a value that is not a string and arguments that are not an object all give an
// empty string, so callers cannot tell an absent text from an empty one.
std::string text_arg(const Json& args, const char* key) {
    if (args.is_object() && args.contains(key) && args[key].is_string())
        return args[key].get<std::string>();
    return {};
}

// For operation "window.close" and label "picker" this gives "window.close not allowed: window
// picker has no permission for it".
std::string not_permitted_text(const std::string& operation, const std::string& label) {
    return operation + " not allowed: window " + label + " has no permission for it";
}

}  // namespace

// Checks the page's origin first, then routes by kind. Each path either answers the reply itself
// or hands it on, so a new kind must do one of the two or the page is left waiting.
void Shell::on_bridge_message(WebWindow& window, BridgeMessage message,
                              std::shared_ptr<BridgeReply> reply) {
    // Only the app's own pages are answered: a document of any other origin that ended up in a
    // view (the navigation policy should never let one in) gets nothing.
    if (!uri_has_origin(window.page_address(), origin_)) {
        reply->reject("The native bridge answers only the app's own pages.");
        return;
    }
    // A driven run keeps every call a page made, so a test can prove that a page's content made
    // none.
    if (options_.automation && message.kind != "automation")
        recorded_bridge_calls_.push_back(
            Json{{"window", window.label()}, {"kind", message.kind}, {"name", message.name}});
    if (message.kind == "invoke") {
        // The message is moved away here, which is why the recording above has to copy its kind
        // and name first.
        invoke(window, std::move(message), std::move(reply));
    } else if (message.kind == "facility") {
        facility(window, message, std::move(reply));
    } else if (message.kind == "emit") {
        if (!window_label_has_facilities(window.label())) {
            reply->reject(not_permitted_text("event.emit", window.label()));
            return;
        }
        // Raised before the reply is resolved, so outside a delivery already in progress the pages
        // and native listeners have the event before the caller gets its answer.
        events_.emit(message.name, message.args);
        reply->resolve(nullptr);
    } else if (message.kind == "automation" && options_.automation) {
        // Outside a driven run this kind falls through to the rejection below, like a kind nobody
        // knows.
        automation_call(window, message, std::move(reply));
    } else {
        reply->reject("Unknown bridge message " + message.kind);
    }
}

// Finds the command's row, then chooses a completion by where the command will answer: directly
// for one that finishes before dispatch returns, through the main loop for the rest.
void Shell::invoke(WebWindow& window, BridgeMessage message, std::shared_ptr<BridgeReply> reply) {
    const CommandSpec* row = table_.find(message.name);
    if (row == nullptr) {
        reply->reject(command_not_found_text(message.name));
        return;
    }
    CallRecord call;
    call.name = std::move(message.name);
    call.args = std::move(message.args);
    call.caller = CallerWindow{window.label(), window.page_address()};
    // Takes the same queues as dispatch_command below. The two must agree, or a direct completion
    // could touch the reply from a worker thread.
    if (answers_before_return(*row, &queues_)) {
        // Answered here, on the main thread, while the calling window certainly exists: straight
        // to the page.
        call.completion = std::make_shared<Completion>(
            [reply = std::move(reply)](const Result<Json>& outcome) { reply->answer(outcome); });
    } else {
        // Queued and task commands answer from a worker; the answer crosses to the main loop
        // before WebKit sees it, behind the events the command raised. A window closed meanwhile
        // (or replaced by a new one of the same label) gets nothing: its page is gone. The reply
        // is held by the completion only, so it lives until answered.
        const std::string label = window.label();
        // Label and serial are captured instead of the window itself, which may be destroyed
        // before the worker answers. The completion also holds this shell, which must outlive it.
        const unsigned long serial = serials_[&window];
        call.completion = window_completion({
            .window_open = [this, label, serial] { return window_is_current(label, serial); },
            .answer = [reply](const Result<Json>& outcome) { reply->answer(outcome); },
            .drop = [reply] { reply->discard(); },
            .on_main = [] { return on_main_thread(); },
            .post_to_main = [](std::function<void()> work) { run_on_main(std::move(work)); },
        });
    }
    dispatch_command(*row, std::move(call), events_, &queues_);
}

// The label alone is not enough: if a call came from serial 4 and the label now belongs to a
// window with serial 5, the comparison fails and the old call's answer is dropped.
bool Shell::window_is_current(const std::string& label, unsigned long serial) const {
    const WebWindow* window = find(label);
    if (window == nullptr)
        return false;
    auto it = serials_.find(window);
    return it != serials_.end() && it->second == serial;
}

// Handles the operations one by one after a single permission check on the window's label. An
// operation without a branch is refused with the same text as a forbidden one.
void Shell::facility(WebWindow& window, const BridgeMessage& message,
                     std::shared_ptr<BridgeReply> reply) {
    const std::string& op = message.name;
    const Json& args = message.args;
    if (!window_label_has_facilities(window.label())) {
        reply->reject(not_permitted_text(op, window.label()));
        return;
    }
    if (op == "window.setTitle") {
        window.set_title(text_arg(args, "title"));
        reply->resolve(nullptr);
    } else if (op == "window.setBackgroundColor") {
        // The lambda runs at once and turns the setter's status into a result, so one answer call
        // covers both success and the error.
        reply->answer([&]() -> Result<Json> {
            auto done = window.set_background_color(text_arg(args, "color"));
            if (!done)
                return std::move(done).error();
            return Json(nullptr);
        }());
    } else if (op == "window.setTheme") {
        // GTK 3 has no per-window dark variant and the global switch would change the colour
        // scheme every page sees; the page's background colour carries the theme instead.
        const std::string theme = text_arg(args, "theme");
        // An empty or missing theme is passed as no theme at all, while "dark" is passed on as it
        // is.
        window.set_theme(theme.empty() ? std::nullopt : std::optional<std::string>(theme));
        reply->resolve(nullptr);
    } else if (op == "window.close") {
        // Answered before closing, because the page that waits for the answer can go away with its
        // window. The destroy branch keeps the same order.
        reply->resolve(nullptr);
        window.request_close();
    } else if (op == "window.destroy") {
        reply->resolve(nullptr);
        window.destroy();
    } else if (op == "window.startDragging") {
        window.start_dragging();
        reply->resolve(nullptr);
    } else if (op == "window.setCloseHandlerCount") {
        // Anything but an integer counts as zero handlers: {"count": 2} sets 2, while {"count":
        // "2"} or no count sets 0.
        window.set_close_handler_count(args.is_object() && args.contains("count") &&
                                               args["count"].is_number_integer()
                                           ? args["count"].get<int>()
                                           : 0);
        reply->resolve(nullptr);
    } else if (op == "dialog.openFolder") {
        // A preset answer serves one request: it is cleared as it is taken, so the next request
        // opens the real dialog unless another was preset.
        if (options_.automation && preset_folder_) {
            const std::optional<std::string> answer = *preset_folder_;
            preset_folder_.reset();
            reply->resolve(answer ? Json(*answer) : Json(nullptr));
            return;
        }
        // The answer comes later through the callback, whose copy of the reply keeps it alive
        // after this method returns. No chosen folder resolves to null and is not an error.
        choose_folder(window.gtk_window(), text_arg(args, "title"), text_arg(args, "defaultPath"),
                      [reply](std::optional<std::string> chosen) {
                          reply->resolve(chosen ? Json(*chosen) : Json(nullptr));
                      });
    } else if (op == "notification.isPermissionGranted") {
        reply->resolve(options_.automation || notifier_.available());
    } else if (op == "notification.requestPermission") {
        // The condition groups as (automation or available), so a driven run is granted permission
        // even where the desktop has no notifications.
        reply->resolve(options_.automation || notifier_.available() ? "granted" : "denied");
    } else if (op == "notification.notify") {
        const std::string title = text_arg(args, "title");
        const std::string body = text_arg(args, "body");
        if (options_.automation) {
            recorded_notifications_.push_back(Json{{"title", title}, {"body", body}});
            reply->resolve(nullptr);
            return;
        }
        // Answered only when the notifier reports back, so a failure reaches the page as a
        // rejection with its text.
        notifier_.notify(title, body, [reply](Status done) {
            if (done)
                reply->resolve(nullptr);
            else
                reply->reject(done.error().text);
        });
    } else if (op == "opener.openUrl") {
        open_external(text_arg(args, "url"), reply);
    } else if (op == "process.restart") {
        restart_after_closing_windows(window, std::move(reply));
    } else if (op == "updater.check" || op == "updater.downloadAndInstall") {
        updater_facility(window, op, std::move(reply));
    } else if (op == "window.closeCancelled") {
        close_cancelled(window);
        reply->resolve(nullptr);
    } else if (op == "clipboard.writeText") {
        set_clipboard_text(text_arg(args, "text"));
        reply->resolve(nullptr);
    } else if (op == "process.exit") {
        const int code =
            args.is_object() && args.contains("code") && args["code"].is_number_integer()
                ? args["code"].get<int>()
                : 0;
        // The reply goes out before the application is told to quit. {"code": 3} quits with 3; a
        // missing or non-integer code quits with 0.
        reply->resolve(nullptr);
        app_.quit(code);
    } else if (op == "deepLink.getCurrent") {
        // A current link is answered as an array of one element, and no link as null, not as an
        // empty array.
        reply->resolve(links_.current() ? Json::array({*links_.current()}) : Json(nullptr));
    } else if (op == "app.getVersion") {
        reply->resolve(std::string(version()));
    } else if (op == "app.getName") {
        reply->resolve("Verdalune Docs");
    } else {
        reply->reject(not_permitted_text(op, window.label()));
    }
}

// The reply may be null, for an opening no page waits on; a refusal or failure then passes
// silently.
void Shell::open_external(const std::string& uri, const std::shared_ptr<BridgeReply>& reply) {
    // Checked ahead of the automation branch, so a driven run refuses the same addresses and
    // records only those that would have been opened.
    if (!opener_target_allowed(uri)) {
        if (reply)
            reply->reject("Not allowed to open " + uri +
                          ": only mailto:, tel: and http(s) "
                          "addresses are opened");
        return;
    }
    // Starts as success, which is what a driven run answers after recording the address without
    // opening it.
    Status opened = ok_status();
    if (options_.automation)
        recorded_opened_.push_back(uri);
    else
        opened = open_with_default_handler(uri);
    if (!reply)
        return;
    if (opened)
        reply->resolve(nullptr);
    else
        reply->reject(opened.error().text);
}

// Reached only in a driven run, since on_bridge_message tests the option before calling it.
void Shell::automation_call(WebWindow& window, const BridgeMessage& message,
                            std::shared_ptr<BridgeReply> reply) {
    if (message.name == "presetFolderDialog") {
        const Json& answer = message.args.is_object() && message.args.contains("answer")
                                 ? message.args["answer"]
                                 : Json(nullptr);
        // Only a string names a folder; null, another type or a missing answer is stored as no
        // folder.
        preset_folder_ = answer.is_string() ? std::optional<std::string>(answer.get<std::string>())
                                            : std::nullopt;
        reply->resolve(nullptr);
    } else if (message.name == "recorded") {
        // Reading does not clear the lists, so each answer holds everything recorded so far.
        reply->resolve(Json{{"opened", recorded_opened_},
                            {"notifications", recorded_notifications_},
                            {"revealed", recorded_revealed_},
                            {"bridge_calls", recorded_bridge_calls_}});
    } else if (message.name == "isVisible") {
        reply->resolve(window.visible());
    } else if (message.name == "menuItems") {
        reply->resolve(shown_menu_items(*this));
    } else if (message.name == "activateMenuItem") {
        // The pointer is copied under the lock and used after its release. An item whose handler
        // led to rebuild_recent_menu would otherwise lock the same mutex twice on one thread.
        std::shared_ptr<MenuBar> menu;
        {
            std::lock_guard lock(menu_state_.mutex);
            menu = menu_state_.menu;
        }
        // Answers false when no menu is installed, without trying to activate anything.
        reply->resolve(menu != nullptr && menu->activate_item(text_arg(message.args, "id")));
    } else {
        reply->reject("Unknown automation call " + message.name);
    }
}

}  // namespace vd
