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
#include "platform/gui/main_loop.hpp"

namespace vd {
namespace {

constexpr std::string_view kProductName = "Verdalune Docs";

#ifdef VD_DEV_SERVER_URL
constexpr std::string_view kOrigin = VD_DEV_SERVER_URL;
#else
constexpr std::string_view kOrigin = app_origin;
#endif

Json window_info(const std::string& label, const Json& project_path, const Json& display_name,
                 bool was_existing) {
    return Json{{"label", label},
                {"project_path", project_path},
                {"display_name", display_name},
                {"was_existing", was_existing}};
}

// Linux has no counterpart of the Windows dark title bar and Mica attributes; the dark window
// and web-view background set at creation stands in for the backdrop.
void apply_window_backdrop(WebWindow&) {}

}  // namespace

std::string_view Shell::version() {
    return kAppVersion;
}

Shell::Shell(ShellOptions options)
    : options_(std::move(options)),
      origin_(kOrigin),
      app_(settings().identifier),
      events_([this](const std::string& name, const Json& payload) {
          for (auto& [label, window] : windows_) {
              if (window_label_has_facilities(label))
                  window->deliver_event(name, payload);
          }
      }),
      notifier_(std::string(kProductName)) {
    table_ = build_core_command_table();
    register_window_commands(table_, *this);
    register_opener_commands(table_, *this);
}

int Shell::run() {
    const int code = app_.run([this] { setup(); });
    write_window_states();
    // Files a sync set aside go back before the process ends, not into a stash left behind.
    finish_git_actions_at_exit();
    return code;
}

void Shell::setup() {
    create_watcher_registry();
    window_state_file_ = window_state_path(settings().identifier);
    if (window_state_file_)
        window_states_ = load_window_states(*window_state_file_);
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
        WebWindow* window = find("picker");
        if (window == nullptr && !windows_.empty())
            window = windows_.begin()->second;
        if (window == nullptr && open_picker())
            window = find("picker");
        return window != nullptr ? window->web_view() : nullptr;
    };
    context_ = std::make_unique<WebContext>(std::move(web));

    auto failed = [this](const std::string& text) {
        std::fprintf(stderr, "Failed to setup app: %s\n", text.c_str());
        app_.quit(1);
    };
    if (auto menu = build_app_menu(*this); !menu)
        return failed(menu.error().text);
    // A test session's own switch is no argument of the user's: a link given to a driven run
    // still counts as the only argument.
    std::vector<std::string> arguments = options_.argv;
    if (options_.automation)
        std::erase(arguments, std::string("--automation"));
    if (auto first = open_first_window(*this, links_, arguments); !first)
        return failed(first.error().text);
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
        if (!taken->has_value())
            return;
        const LaunchMessage& launch = **taken;
        on_second_launch(*this, links_, launch.arguments, launch.working_folder);
    }
}

void Shell::remember_window_state(const WebWindow& window) {
    WindowState state = window.geometry();
    if (state.width > 0 && state.height > 0)
        window_states_[window.label()] = state;
}

void Shell::write_window_states() {
    if (!window_state_file_)
        return;
    for (const auto& [label, window] : windows_)
        remember_window_state(*window);
    if (auto saved = save_window_states(*window_state_file_, window_states_); !saved)
        std::fprintf(stderr, "verdalune-docs: saving the window state failed: %s\n",
                     saved.error().text.c_str());
}

void Shell::run_predefined_item(PredefinedItem which) {
    WebWindow* target = nullptr;
    for (const auto& [label, window] : windows_) {
        if (window->has_focus())
            target = window;
    }
    if (target == nullptr) {
        GtkWindow* active = app_.active_window();
        for (const auto& [label, window] : windows_) {
            if (window->gtk_window() == active)
                target = window;
        }
    }
    if (target != nullptr)
        target->run_predefined(which);
}

std::string Shell::page_url(const std::string& relative) const {
    return origin_ + "/" + relative;
}

WebWindow* Shell::find(std::string_view label) const {
    auto it = windows_.find(label);
    return it != windows_.end() ? it->second : nullptr;
}

Result<WebWindow*> Shell::create_window(const std::string& label, const std::string& address,
                                        const WindowKind& kind) {
    WebWindowSpec spec;
    spec.label = label;
    spec.url = page_url(address);
    spec.title = kind.title;
    spec.width = kind.width;
    spec.height = kind.height;
    spec.min_width = kind.min_width;
    spec.min_height = kind.min_height;
    WebWindow* window = WebWindow::create(app_.gtk(), *context_, *this, spec);
    if (window == nullptr)
        return fail(std::string("create ") + kind.what + " window: the toolkit refused");
    windows_[label] = window;
    if (auto saved = window_states_.find(label); saved != window_states_.end()) {
        window->restore_geometry(saved->second,
                                 position_is_on_screen(saved->second, monitor_work_areas()));
    }
    const unsigned long serial = next_serial_++;
    serials_[window] = serial;
    apply_window_backdrop(*window);
    // The reveal fallback: a window whose page has not shown it within 3 seconds is shown
    // anyway. A main-loop timer; the serial keeps it off a later window of the same label.
    run_on_main_after(3000, [this, label, serial] {
        WebWindow* w = find(label);
        if (w != nullptr && serials_[w] == serial && !w->visible())
            w->show_and_focus();
    });
    if (kind.menu_hook)
        attach_window_menu_state(*this, *window, label);
    return window;
}

Result<Json> Shell::open_picker_window() {
    if (WebWindow* existing = find("picker")) {
        existing->raise();
        return window_info("picker", nullptr, nullptr, true);
    }
    auto created = create_window("picker", "index.html",
                                 {"picker", std::string(kProductName), 1100, 720, 720, 480, true});
    if (!created)
        return std::move(created).error();
    return window_info("picker", nullptr, nullptr, false);
}

Result<Json> Shell::open_project_window(const std::string& path) {
    auto canonical = canonicalize(path);
    if (!canonical)
        return fail("invalid project path " + path + ": " + canonical.error().text);
    const std::string folder = lossy_utf8(*canonical);
    const std::string label = project_window_label(folder);
    const std::string name = project_display_name(folder);
    if (WebWindow* existing = find(label)) {
        existing->raise();
        return window_info(label, folder, name, true);
    }
    auto created = create_window(label, "index.html?path=" + escape_query_value(folder),
                                 {"project", name, 1100, 720, 720, 480, true});
    if (!created)
        return std::move(created).error();
    return window_info(label, folder, name, false);
}

Status Shell::open_updater_window() {
    if (WebWindow* existing = find("updater")) {
        existing->raise();
        return ok_status();
    }
    auto created =
        create_window("updater", "index.html?route=updater",
                      {"updater", "Verdalune Docs \u2014 Updater", 620, 620, 460, 420, false});
    if (!created)
        return std::move(created).error();
    return ok_status();
}

Status Shell::show_current_window(const std::string& label) {
    WebWindow* window = find(label);
    if (window == nullptr)
        return fail("no webview window with label " + label);
    window->show_and_focus();
    const std::optional<std::string> path = page_address_path(window->page_address());
    events_.emit(event_name::kProjectWindowReady,
                 Json{{"label", label}, {"path", path ? Json(*path) : Json(nullptr)}});
    return ok_status();
}

Json Shell::list_app_windows() {
    Json list = Json::array();
    for (const auto& [label, window] : windows_) {
        if (label == "picker") {
            list.push_back(window_info("picker", nullptr, "Welcome", true));
            continue;
        }
        const std::string address = window->page_address();
        if (address.empty() || !page_address_has_query(address))
            continue;
        const std::optional<std::string> path = page_address_path(address);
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

std::vector<std::string> Shell::window_labels() {
    std::vector<std::string> labels;
    for (GtkWindow* toolkit_window : app_.windows()) {
        for (const auto& [label, window] : windows_) {
            if (window->gtk_window() == toolkit_window)
                labels.push_back(label);
        }
    }
    return labels;
}

bool Shell::window_has_focus(std::string_view label) {
    WebWindow* window = find(label);
    return window != nullptr && window->has_focus();
}

void Shell::present_window(std::string_view label) {
    if (WebWindow* window = find(label))
        window->raise();
}

void Shell::emit_app_event(std::string_view name, const Json& payload) {
    events_.emit(name, payload);
}

void Shell::emit_to_window(std::string_view label, std::string_view name, const Json& payload) {
    WebWindow* window = find(label);
    if (window != nullptr && window_label_has_facilities(label))
        window->deliver_event(name, payload);
}

Result<Json> Shell::run_command_now(const std::string& name, Json args) {
    std::optional<Result<Json>> outcome;
    CallRecord call;
    call.name = name;
    call.args = std::move(args);
    call.completion =
        std::make_shared<Completion>([&outcome](const Result<Json>& answer) { outcome = answer; });
    if (!command_dispatcher(table_, std::move(call), events_))
        return fail(command_not_found_text(name));
    if (!outcome)
        return fail(name + " did not answer at once");
    return *outcome;
}

void Shell::clear_unpinned_recents() {
    auto recents = run_command_now("list_recent", Json::object());
    if (!recents || !recents->is_array())
        return;
    for (const Json& entry : *recents) {
        if (entry.value("pinned", false) || !entry.contains("path") || !entry["path"].is_string())
            continue;
        (void)run_command_now("remove_recent", Json{{"path", entry["path"]}});
    }
}

// WebWindowHost

void Shell::on_external_link(WebWindow&, const std::string& uri) {
    open_external(uri, nullptr);
}

void Shell::on_window_focused(WebWindow& window) {
    if (menu_focus_labels_.contains(window.label()))
        update_project_menu_items(*this, window.label());
}

void Shell::on_window_destroyed(WebWindow& window) {
    remember_window_state(window);
    offers_.erase(window.label());
    // Nobody is left to restart into an update whose window went away.
    if (window.label() == update_installer_)
        cancel_update_download();
    restart_window_gone(window.label());
    menu_focus_labels_.erase(window.label());
    serials_.erase(&window);
    auto it = windows_.find(window.label());
    if (it != windows_.end() && it->second == &window)
        windows_.erase(it);
}

}  // namespace vd
