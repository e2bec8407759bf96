/*
 * Answers what pages ask over the native bridge. A message passes the origin check first, is noted
 * in a driven run, and then goes by its kind to a command, a facility, the event hub or the
 * automation calls. Commands and facilities take the reply along, because some of them answer long
 * after route has returned. Facilities and events also depend on the calling window's label. In a
 * driven run, dialogs with a preset answer, notifications and opened addresses are kept in the
 * record instead of reaching the desktop.
 */
#include "main/gui/bridge_router.hpp"

#include "common/mail_address.hpp"
#include "common/settings.hpp"
#include "common/web_rules.hpp"
#include "dispatch/command_dispatcher.hpp"
#include "dispatch/window_completion.hpp"
#include "main/window_label.hpp"
#include "platform/gui/clipboard.hpp"
#include "platform/gui/folder_dialog.hpp"
#include "platform/gui/main_loop.hpp"
#include "platform/gui/opener.hpp"

namespace vd {
namespace {

// A missing argument and one of another type both read as empty text, so callers cannot tell them
// from an empty text the page sent.
std::string text_arg(const Json& args, const char* key) {
    if (args.is_object() && args.contains(key) && args[key].is_string())
        return args[key].get<std::string>();
    return {};
}

// A whole number argument; 0 when it is missing or of another type.
int int_arg(const Json& args, const char* key) {
    if (args.is_object() && args.contains(key) && args[key].is_number_integer())
        return args[key].get<int>();
    return 0;
}

// Serves both a window without facilities and an operation that facility does not know, so the
// page reads the same words in either case.
std::string not_permitted_text(const std::string& operation, const std::string& label) {
    return operation + " not allowed: window " + label + " has no permission for it";
}

}  // namespace

void BridgeRouter::route(WebWindow& window, BridgeMessage message,
                         std::shared_ptr<BridgeReply> reply) {
    // Only the app's own pages are answered: a document of any other origin that ended up in a
    // view (the navigation policy should never let one in) gets nothing.
    if (!uri_has_origin(window.page_address(), parts_.origin)) {
        reply->reject("The native bridge answers only the app's own pages.");
        return;
    }
    // A driven run keeps every call a page made, so a test can prove that a page's content made
    // none.
    if (parts_.automation && message.kind != "automation")
        parts_.record.bridge_calls.push_back(
            Json{{"window", window.label()}, {"kind", message.kind}, {"name", message.name}});
    if (message.kind == "invoke") {
        invoke(window, std::move(message), std::move(reply));
    } else if (message.kind == "facility") {
        facility(window, message, std::move(reply));
    } else if (message.kind == "emit") {
        // The same label rule that decides which windows receive events also decides which may
        // raise them.
        if (!window_label_has_facilities(window.label())) {
            reply->reject(not_permitted_text("event.emit", window.label()));
            return;
        }
        parts_.events.emit(message.name, message.args);
        reply->resolve(nullptr);
    } else if (message.kind == "automation" && parts_.automation) {
        // Outside a driven run the condition fails for this kind, and the message is refused below
        // as unknown.
        automation_call(window, message, std::move(reply));
    } else {
        reply->reject("Unknown bridge message " + message.kind);
    }
}

void BridgeRouter::invoke(WebWindow& window, BridgeMessage message,
                          std::shared_ptr<BridgeReply> reply) {
    // Looked up before the name is moved into the call record, because the refusal still needs to
    // quote it.
    const CommandSpec* row = parts_.commands.find(message.name);
    if (row == nullptr) {
        reply->reject(command_not_found_text(message.name));
        return;
    }
    CallRecord call;
    call.name = std::move(message.name);
    call.args = std::move(message.args);
    call.caller = CallerWindow{window.label(), window.page_address()};
    // Asked with the same row and queues that dispatch_command gets below, so the completion built
    // here fits the way the command will run. Changing one without the other would let an answer
    // arrive on the wrong path.
    if (answers_before_return(*row, &parts_.queues)) {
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
        // Taken now, while the window exists. The callbacks keep the label and this serial rather
        // than the window itself, which may be destroyed before the answer is ready.
        const unsigned long serial = parts_.windows.serial_of(window);
        call.completion = window_completion({
            .window_open = [&windows = parts_.windows, label,
                            serial] { return windows.is_current(label, serial); },
            .answer = [reply](BridgeAnswer&& answer) { reply->send(std::move(answer)); },
            .drop = [reply] { reply->discard(); },
            .on_main = [] { return on_main_thread(); },
            .post_to_main = [](std::function<void()> work) { run_on_main(std::move(work)); },
        });
    }
    dispatch_command(*row, std::move(call), parts_.events, &parts_.queues);
}

void BridgeRouter::facility(WebWindow& window, const BridgeMessage& message,
                            std::shared_ptr<BridgeReply> reply) {
    const std::string& op = message.name;
    const Json& args = message.args;
    // Checked once for all operations below, before any argument is read, so a refused window
    // changes nothing.
    if (!window_label_has_facilities(window.label())) {
        reply->reject(not_permitted_text(op, window.label()));
        return;
    }
    if (op == "window.setTitle") {
        window.set_title(text_arg(args, "title"));
        reply->resolve(nullptr);
    } else if (op == "window.setBackgroundColor") {
        // The lambda is called on the spot; it turns a status without a value into the Result that
        // answer takes, with null for success.
        reply->answer([&]() -> Result<Json> {
            auto done = window.set_background_color(text_arg(args, "color"));
            if (!done)
                return std::move(done).error();
            return Json(nullptr);
        }());
    } else if (op == "window.setTheme") {
        // GTK 3 has no per-window dark variant and the global switch would change the colour
        // scheme every page sees; the page's background colour carries the theme, and the menu
        // bar takes its colours from it.
        const std::string theme = text_arg(args, "theme");
        // An empty or missing theme is passed as none, which is distinct from a theme whose name
        // is an empty text.
        window.set_theme(theme.empty() ? std::nullopt : std::optional<std::string>(theme));
        reply->resolve(nullptr);
    } else if (op == "window.close") {
        // Answered first, since closing may take away the page that waits for the answer. The
        // destroy and reload cases below keep the same order for the same reason.
        reply->resolve(nullptr);
        window.request_close();
    } else if (op == "window.destroy") {
        reply->resolve(nullptr);
        window.destroy();
    } else if (op == "window.reload") {
        reply->resolve(nullptr);
        window.reload_page();
    } else if (op == "window.startDragging") {
        window.start_dragging();
        reply->resolve(nullptr);
    } else if (op == "window.setCloseHandlerCount") {
        // A missing count, or one that is no whole number, reads as 0, that is, no handlers.
        window.set_close_handler_count(int_arg(args, "count"));
        reply->resolve(nullptr);
    } else if (op == "window.setUnsavedDrafts") {
        window.set_unsaved_drafts(int_arg(args, "count"));
        // Read back from the window rather than from the argument, so the record shows the count
        // the window holds.
        if (parts_.automation)
            parts_.record.unsaved_drafts[window.label()] = window.unsaved_drafts();
        reply->resolve(nullptr);
    } else if (op == "drafts.keep") {
        // Nothing is resolved here: the reply goes along with the call, and answering it is left
        // to that side. The same holds for the kept drafts taken below.
        parts_.ends.keep(window, args, reply);
    } else if (op == "drafts.takeKept") {
        parts_.ends.take(args, reply);
    } else if (op == "dialog.openFolder") {
        if (parts_.automation && parts_.record.preset_folder) {
            // The outer optional says that an answer is preset, the inner one whether a folder was
            // chosen. A preset null thus reaches the page as null, like a cancelled dialog. The
            // answer is copied before the reset because the reset destroys it, and each preset
            // serves one call: the next call opens the real dialog.
            const std::optional<std::string> answer = *parts_.record.preset_folder;
            parts_.record.preset_folder.reset();
            reply->resolve(answer ? Json(*answer) : Json(nullptr));
            return;
        }
        // The callback holds its own copy of the reply, which keeps it alive until the user has
        // chosen or cancelled.
        choose_folder(window.gtk_window(), text_arg(args, "title"), text_arg(args, "defaultPath"),
                      [reply](std::optional<std::string> chosen) {
                          reply->resolve(chosen ? Json(*chosen) : Json(nullptr));
                      });
    } else if (op == "notification.isPermissionGranted") {
        reply->resolve(parts_.automation || parts_.notifier.available());
    } else if (op == "notification.requestPermission") {
        // "||" binds tighter than "?:", so a driven run answers "granted" whether or not a
        // notifier is available.
        reply->resolve(parts_.automation || parts_.notifier.available() ? "granted" : "denied");
    } else if (op == "notification.notify") {
        const std::string title = text_arg(args, "title");
        const std::string body = text_arg(args, "body");
        if (parts_.automation) {
            parts_.record.notifications.push_back(Json{{"title", title}, {"body", body}});
            reply->resolve(nullptr);
            return;
        }
        parts_.notifier.notify(title, body, [reply](Status done) {
            if (done)
                reply->resolve(nullptr);
            else
                reply->reject(done.error().text);
        });
    } else if (op == "opener.openUrl") {
        open_external(text_arg(args, "url"), reply);
    } else if (op == "process.restart") {
        parts_.updates.restart_after_closing_windows(window, std::move(reply));
    } else if (op == "updater.check" || op == "updater.downloadAndInstall") {
        parts_.updates.facility(window, op, std::move(reply));
    } else if (op == "window.closeCancelled") {
        parts_.updates.close_cancelled(window);
        reply->resolve(nullptr);
    } else if (op == "clipboard.writeText") {
        set_clipboard_text(text_arg(args, "text"));
        reply->resolve(nullptr);
    } else if (op == "process.exit") {
        // Resolved before quitting, while the page can still be told. A missing code reads as 0.
        reply->resolve(nullptr);
        parts_.app.quit(int_arg(args, "code"));
    } else if (op == "deepLink.getCurrent") {
        // The link comes as a one-element array, the shape the new-url payload has too. Asking
        // does not clear it, so a second call gets the same link.
        reply->resolve(parts_.links.current() ? Json::array({*parts_.links.current()})
                                              : Json(nullptr));
    } else if (op == "app.getVersion") {
        reply->resolve(std::string(kAppVersion));
    } else if (op == "app.getName") {
        reply->resolve("Verdalune Docs");
    } else {
        reply->reject(not_permitted_text(op, window.label()));
    }
}

void BridgeRouter::open_external(const std::string& address,
                                 const std::shared_ptr<BridgeReply>& reply) {
    // The check and the opener both work on the stripped address, so what was checked is what is
    // opened. The refusal quotes the address as it was given.
    const std::string uri = without_mail_attachments(address);
    if (!opener_target_allowed(uri)) {
        if (reply)
            reply->reject("Not allowed to open " + address +
                          ": only mailto:, tel: and http(s) "
                          "addresses are opened");
        return;
    }
    // Starts as success, so an address that is merely recorded is answered like one that was
    // opened.
    Status opened = ok_status();
    if (parts_.automation)
        parts_.record.opened.push_back(uri);
    else
        opened = open_with_default_handler(uri);
    if (!reply)
        return;
    if (opened)
        reply->resolve(nullptr);
    else
        reply->reject(opened.error().text);
}

void BridgeRouter::automation_call(WebWindow& window, const BridgeMessage& message,
                                   std::shared_ptr<BridgeReply> reply) {
    if (message.name == "presetFolderDialog") {
        // One arm is an element and the other a new value, so the result is a temporary copy, kept
        // alive by the reference.
        const Json& answer = message.args.is_object() && message.args.contains("answer")
                                 ? message.args["answer"]
                                 : Json(nullptr);
        // emplace sets the outer optional with an empty inner one, which stands for a cancelled
        // dialog; a text then fills it in. A missing answer or one of another type therefore
        // presets a cancel. An earlier preset that was not used yet is replaced.
        std::optional<std::string>& next = parts_.record.preset_folder.emplace();
        if (answer.is_string())
            next = answer.get<std::string>();
        reply->resolve(nullptr);
    } else if (message.name == "recorded") {
        // Reading clears nothing, so a later call sees the earlier entries again with the new ones
        // behind them.
        const AutomationRecord& record = parts_.record;
        reply->resolve(Json{{"opened", record.opened},
                            {"notifications", record.notifications},
                            {"revealed", record.revealed},
                            {"bridge_calls", record.bridge_calls},
                            {"unsaved_drafts", record.unsaved_drafts}});
    } else if (message.name == "isVisible") {
        reply->resolve(window.visible());
    } else if (message.name == "menuItems") {
        reply->resolve(parts_.menu.shown_items());
    } else if (message.name == "activateMenuItem") {
        // An unknown id resolves to false rather than rejecting.
        reply->resolve(parts_.menu.activate_item(text_arg(message.args, "id")));
    } else {
        reply->reject("Unknown automation call " + message.name);
    }
}

}  // namespace vd
