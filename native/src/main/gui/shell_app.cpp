/*
 * Owns the running application's parts and joins them: the constructor wires them together, run
 * drives the main loop, and setup builds the web context, menu and first window inside it. Windows
 * are found by label, so opening one that exists raises it instead of making a second. Page
 * requests go through the router, while menu clicks, links and later launches come in through the
 * WindowActions methods, and both ways end in the same window functions. When a window is
 * destroyed, its label is withdrawn from the parts that track it.
 */
#include "main/gui/shell_app.hpp"

#include <cstdio>

#include "common/event_names.hpp"
#include "common/paths.hpp"
#include "common/settings.hpp"
#include "common/utf8.hpp"
#include "common/web_rules.hpp"
#include "dispatch/command_dispatcher.hpp"
#include "dispatch/command_table.hpp"
#include "fs_commands/watch_registry.hpp"
#include "git/git_actions.hpp"
#include "main/startup_args.hpp"
#include "main/window_label.hpp"
#include "platform/config_file.hpp"
#include "platform/gui/main_loop.hpp"

namespace vd {
namespace {

constexpr std::string_view kProductName = "Verdalune Docs";

#ifdef VD_DEV_SERVER_URL
// Used both to build page addresses and as the origin the bridge answers, so the two must not
// drift apart.
constexpr std::string_view kOrigin = VD_DEV_SERVER_URL;
#else
constexpr std::string_view kOrigin = app_origin;
#endif

// The shared answer shape for opening and listing windows. A window without a project has null for
// its path, and `was_existing` tells a raised window from a newly made one.
Json window_info(const std::string& label, const Json& project_path, const Json& display_name,
                 bool was_existing) {
    return Json{{"label", label},
                {"project_path", project_path},
                {"display_name", display_name},
                {"was_existing", was_existing}};
}

}  // namespace

std::string_view Shell::version() {
    return kAppVersion;
}

Shell::Shell(ShellOptions options)
    : options_(std::move(options)),
      origin_(kOrigin),
      app_(settings().identifier),
      events_([this](const std::string& name, const Json& payload) {
          // Runs when an event is raised, not during construction, which is why it may use
          // windows_ although that member stands later in the list. Windows whose label has no
          // facilities are passed over.
          for (auto& [label, window] : windows_.all()) {
              if (window_label_has_facilities(label))
                  window->deliver_event(name, payload);
          }
      }),
      notifier_(std::string(kProductName)),
      windows_(app_),
      updates_({options_.program_path, options_.automation}, windows_, app_),
      ends_(windows_, app_, config_file_path(settings().identifier, "kept-drafts.json")),
      router_({.origin = origin_,
               .automation = options_.automation,
               .commands = table_,
               .queues = queues_,
               .events = events_,
               .windows = windows_,
               .menu = menu_,
               .updates = updates_,
               .ends = ends_,
               .notifier = notifier_,
               .links = links_,
               .app = app_,
               .record = record_}) {
    // Filled after router_ was built, which works because the router holds a reference to this
    // table, not a copy. Replacing the member by another object would leave the router with the
    // old one.
    table_ = build_core_command_table();
    register_window_commands(table_, *this);
    register_opener_commands(table_, *this);
}

int Shell::run() {
    ends_.install();
    // setup runs from within the loop, so a failure there ends the loop through quit instead of
    // returning an error here.
    const int code = app_.run([this] { setup(); });
    windows_.save_states();
    // Files a sync set aside go back before the process ends, not into a stash left behind.
    finish_git_actions_at_exit();
    return code;
}

void Shell::setup() {
    create_watcher_registry();
    windows_.load_states(settings().identifier);
    install_default_window_icon();
    WebContextOptions web;
    web.identifier = settings().identifier;
    web.app_name = std::string(kProductName);
    web.app_version = kAppVersion;
    web.app_origin = origin_;
    web.automation = options_.automation;
    web.app_links = Json{{"help", settings().help_url},
                         {"website", settings().website_url},
                         {"issues", settings().issues_url},
                         {"nodeDownload", settings().node_download_page_url}};
    web.automation_view = [this]() -> WebKitWebView* {
        // A WebDriver session starts on the picker, or on the window start-up opened.
        WebWindow* window = windows_.find("picker");
        if (window == nullptr && !windows_.all().empty())
            window = windows_.all().begin()->second;
        // With no window at all the picker is opened on the spot and looked up again; null is
        // answered when that fails too.
        if (window == nullptr && open_picker())
            window = windows_.find("picker");
        return window != nullptr ? window->web_view() : nullptr;
    };
    // Must exist before the first window is opened, because create_window dereferences it.
    context_ = std::make_unique<WebContext>(std::move(web));

    auto failed = [this](const std::string& text) {
        std::fprintf(stderr, "Failed to setup app: %s\n", text.c_str());
        app_.quit(1);
    };
    // Installed before the first window, since following a window has no effect on the items while
    // there is no menu.
    if (auto menu = menu_.install(app_.gtk(), events_, *this,
                                  [this](PredefinedItem which) { run_predefined_item(which); });
        !menu)
        return failed(menu.error().text);
    // A test session's own switch is no argument of the user's: a link given to a driven run
    // still counts as the only argument.
    std::vector<std::string> arguments = options_.argv;
    // Works on a copy, so options_.argv keeps the switch. With a link, {program, "--automation",
    // link} shrinks from three entries to two, the exact size the deep-link rule asks for.
    if (options_.automation)
        std::erase(arguments, std::string("--automation"));
    if (auto first = open_first_window(*this, links_, arguments); !first)
        return failed(first.error().text);
    // Comes last, so that a later launch is handled once the menu, the context and the first
    // window are there. The instance is null when the program runs without the instance socket.
    if (options_.instance != nullptr && options_.instance->listen_fd() >= 0) {
        instance_watch_ = std::make_unique<FdWatch>(options_.instance->listen_fd(),
                                                    [this] { accept_later_launches(); });
    }
}

// Later launches, one after another in the order they connected; a malformed or foreign one is
// dropped without touching the windows.
void Shell::accept_later_launches() {
    for (;;) {
        auto taken = options_.instance->accept_one();
        if (!taken) {
            // The watch calls again while more are waiting; returning keeps a failing accept from
            // spinning here.
            std::fprintf(stderr, "verdalune-docs: a later launch was refused: %s\n",
                         taken.error().text.c_str());
            return;
        }
        // No launch was taken this time, which ends the round; the watch calls again when another
        // one connects.
        if (!taken->has_value())
            return;
        // Refers into `taken`, so it is valid for this turn of the loop only.
        const LaunchMessage& launch = **taken;
        on_second_launch(*this, links_, launch.arguments, launch.working_folder);
    }
}

void Shell::run_predefined_item(PredefinedItem which) {
    // Without a focused window there is nothing to act on, and the choice is dropped.
    if (WebWindow* target = windows_.focused())
        target->run_predefined(which);
}

// `relative` comes without a leading slash and may carry a query, as in
// "index.html?route=updater".
std::string Shell::page_url(const std::string& relative) const {
    return origin_ + "/" + relative;
}

Result<WebWindow*> Shell::create_window(const std::string& label, const std::string& address,
                                        const WindowKind& kind, bool follows_menu) {
    // The menu follows the label after a successful creation only, so a failed window leaves no
    // label behind there.
    auto created = windows_.create(label, page_url(address), kind, *context_, *this);
    if (created && follows_menu)
        menu_.follow_window(label);
    return created;
}

Result<Json> Shell::open_picker_window() {
    if (WebWindow* existing = windows_.find("picker")) {
        existing->raise();
        return window_info("picker", nullptr, nullptr, true);
    }
    auto created = create_window("picker", "index.html",
                                 {"picker", std::string(kProductName), 1100, 720, 720, 480}, true);
    if (!created)
        return std::move(created).error();
    return window_info("picker", nullptr, nullptr, false);
}

Result<Json> Shell::open_project_window(const std::string& path) {
    // The label is made from the canonical path, so different spellings that canonicalise alike
    // find the same window.
    auto canonical = canonicalize(path);
    if (!canonical)
        return fail("invalid project path " + path + ": " + canonical.error().text);
    // The folder goes into JSON answers, which must be valid UTF-8 to be written out, while a path
    // on disk may hold any bytes.
    const std::string folder = lossy_utf8(*canonical);
    const std::string label = project_window_label(folder);
    const std::string name = project_display_name(folder);
    if (WebWindow* existing = windows_.find(label)) {
        existing->raise();
        return window_info(label, folder, name, true);
    }
    // Escaped because a folder such as "/a&b" would otherwise end at the '&' when the query is
    // read. The listing of windows later reads the path back from this address.
    auto created = create_window(label, "index.html?path=" + escape_query_value(folder),
                                 {"project", name, 1100, 720, 720, 480}, true);
    if (!created)
        return std::move(created).error();
    return window_info(label, folder, name, false);
}

Status Shell::open_updater_window() {
    if (WebWindow* existing = windows_.find("updater")) {
        existing->raise();
        return ok_status();
    }
    auto created =
        create_window("updater", "index.html?route=updater",
                      {"updater", "Verdalune Docs \u2014 Updater", 620, 620, 460, 420}, false);
    if (!created)
        return std::move(created).error();
    return ok_status();
}

Status Shell::show_current_window(const std::string& label) {
    WebWindow* window = windows_.find(label);
    if (window == nullptr)
        return fail("no webview window with label " + label);
    window->show_and_focus();
    const std::optional<std::string> path = page_address_path(window->page_address());
    // Goes to all windows with facilities, not just the one shown, so the label in the payload
    // tells them which window is ready. The path is null when the address names no project.
    events_.emit(event_name::kProjectWindowReady,
                 Json{{"label", label}, {"path", path ? Json(*path) : Json(nullptr)}});
    return ok_status();
}

Json Shell::list_app_windows() {
    Json list = Json::array();
    for (const auto& [label, window] : windows_.all()) {
        // Listed by its label, because the picker's address has no query and the test below would
        // skip it.
        if (label == "picker") {
            list.push_back(window_info("picker", nullptr, "Welcome", true));
            continue;
        }
        const std::string address = window->page_address();
        if (address.empty() || !page_address_has_query(address))
            continue;
        const std::optional<std::string> path = page_address_path(address);
        // An address with a query but no path, such as the updater's, is still listed, with null
        // for path and name.
        if (path)
            list.push_back(window_info(label, *path, project_display_name(*path), true));
        else
            list.push_back(window_info(label, nullptr, nullptr, true));
    }
    return list;
}

// WindowActions

Status Shell::open_picker() {
    auto info = open_picker_window();
    if (!info)
        return std::move(info).error();
    return ok_status();
}

Status Shell::open_project_window_for_path(const std::string& path) {
    auto info = open_project_window(path);
    if (!info)
        return std::move(info).error();
    return ok_status();
}

bool Shell::window_has_focus(std::string_view label) {
    WebWindow* window = windows_.find(label);
    return window != nullptr && window->has_focus();
}

void Shell::present_window(std::string_view label) {
    if (WebWindow* window = windows_.find(label))
        window->raise();
}

void Shell::emit_app_event(std::string_view name, const Json& payload) {
    events_.emit(name, payload);
}

void Shell::emit_to_window(std::string_view label, std::string_view name, const Json& payload) {
    // A missing window or one without facilities drops the event silently; the label rule is the
    // one the broadcast uses.
    WebWindow* window = windows_.find(label);
    if (window != nullptr && window_label_has_facilities(label))
        window->deliver_event(name, payload);
}

Result<Json> Shell::run_command_now(const std::string& name, Json args) {
    // Filled by the completion through a reference to this local, so the function suits commands
    // that answer before command_dispatcher returns. No queues are passed, unlike in the router.
    std::optional<Result<Json>> outcome;
    CallRecord call;
    call.name = name;
    call.args = std::move(args);
    call.completion =
        std::make_shared<Completion>([&outcome](const Result<Json>& answer) { outcome = answer; });
    if (!command_dispatcher(table_, std::move(call), events_))
        return fail(command_not_found_text(name));
    // The command was found but gave no answer during the call, which is reported apart from an
    // unknown name.
    if (!outcome)
        return fail(name + " did not answer at once");
    return *outcome;
}

void Shell::clear_unpinned_recents() {
    auto recents = run_command_now("list_recent", Json::object());
    if (!recents || !recents->is_array())
        return;
    // Walks the answer already received, so removing entries from the store does not disturb the
    // loop. One failed removal does not stop the others.
    for (const Json& entry : *recents) {
        // A missing "pinned" counts as false, so such an entry is removed. One without a text path
        // cannot be named to remove_recent and stays.
        if (entry.value("pinned", false) || !entry.contains("path") || !entry["path"].is_string())
            continue;
        (void)run_command_now("remove_recent", Json{{"path", entry["path"]}});
    }
}

// WebWindowHost

void Shell::on_bridge_message(WebWindow& window, BridgeMessage message,
                              std::shared_ptr<BridgeReply> reply) {
    router_.route(window, std::move(message), std::move(reply));
}

void Shell::on_external_link(WebWindow&, const std::string& uri) {
    // No page waits for an answer here, so a refused or failed address ends without notice.
    router_.open_external(uri, nullptr);
}

void Shell::on_window_focused(WebWindow& window) {
    menu_.window_focused(window.label());
}

void Shell::on_window_destroyed(WebWindow& window) {
    updates_.window_gone(window.label());
    ends_.window_gone(window.label());
    menu_.window_gone(window.label());
    // Comes last, since the calls above still read the label from the window.
    windows_.forget(window);
}

}  // namespace vd
