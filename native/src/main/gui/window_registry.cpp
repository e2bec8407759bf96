/*
 * Maps labels to the open windows, numbers each window with a serial, and carries window geometry
 * from one run to the next. Geometry has to be loaded before windows are created to be applied to
 * them; it is refreshed when a window is forgotten and, for the open ones, on saving. The map
 * holds plain pointers, so a window must be forgotten while it is still usable. Code that runs
 * later compares serials to tell a window from a successor with the same label.
 */
#include "main/gui/window_registry.hpp"

#include <cstdio>

#include "platform/gui/main_loop.hpp"

namespace vd {
namespace {

// Linux has no counterpart of the Windows dark title bar and Mica attributes; the dark window
// and web-view background set at creation stands in for the backdrop.
void apply_window_backdrop(WebWindow&) {}

}  // namespace

void WindowRegistry::load_states(const std::string& identifier) {
    state_file_ = window_state_path(identifier);
    if (state_file_)
        states_ = load_window_states(*state_file_);
}

void WindowRegistry::remember_state(const WebWindow& window) {
    WindowState state = window.geometry();
    // A geometry without a positive width and height is ignored, so the last usable one for the
    // label survives.
    if (state.width > 0 && state.height > 0)
        states_[window.label()] = state;
}

void WindowRegistry::save_states() {
    if (!state_file_)
        return;
    for (const auto& [label, window] : windows_)
        remember_state(*window);
    if (auto saved = save_window_states(*state_file_, states_); !saved)
        std::fprintf(stderr, "verdalune-docs: saving the window state failed: %s\n",
                     saved.error().text.c_str());
}

Result<WebWindow*> WindowRegistry::create(const std::string& label, const std::string& url,
                                          const WindowKind& kind, WebContext& context,
                                          WebWindowHost& host) {
    WebWindowSpec spec;
    spec.label = label;
    spec.url = url;
    spec.title = kind.title;
    spec.width = kind.width;
    spec.height = kind.height;
    spec.min_width = kind.min_width;
    spec.min_height = kind.min_height;
    WebWindow* window = WebWindow::create(app_.gtk(), context, host, spec);
    // Returning here leaves no entry in the maps and uses up no serial.
    if (window == nullptr)
        return fail(std::string("create ") + kind.what + " window: the toolkit refused");
    windows_[label] = window;
    // The size and place remembered for the label come with a flag saying whether that position
    // still lies on one of the present monitors.
    if (auto saved = states_.find(label); saved != states_.end()) {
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
        // The null test must come first, as indexing the map would add an entry for a null
        // pointer. If the window with serial 7 closes and its label is reused with serial 8, the
        // timer of 7 does nothing.
        if (w != nullptr && serials_[w] == serial && !w->visible())
            w->show_and_focus();
    });
    return window;
}

void WindowRegistry::forget(WebWindow& window) {
    // The geometry is read from the window itself, so this needs a window that still answers.
    remember_state(window);
    serials_.erase(&window);
    auto it = windows_.find(window.label());
    // The entry goes only if it still points to this window; a newer one under the same label
    // keeps its place.
    if (it != windows_.end() && it->second == &window)
        windows_.erase(it);
}

WebWindow* WindowRegistry::find(std::string_view label) const {
    auto it = windows_.find(label);
    return it != windows_.end() ? it->second : nullptr;
}

unsigned long WindowRegistry::serial_of(const WebWindow& window) const {
    auto it = serials_.find(&window);
    // Serials start at 1, so 0 stands for a window that is not registered.
    return it != serials_.end() ? it->second : 0;
}

bool WindowRegistry::is_current(const std::string& label, unsigned long serial) const {
    const WebWindow* window = find(label);
    if (window == nullptr)
        return false;
    auto it = serials_.find(window);
    return it != serials_.end() && it->second == serial;
}

std::vector<std::string> WindowRegistry::labels() const {
    std::vector<std::string> labels;
    // The outer loop sets the order, and toolkit windows that are not in the registry are left
    // out.
    for (GtkWindow* toolkit_window : app_.windows()) {
        for (const auto& [label, window] : windows_) {
            if (window->gtk_window() == toolkit_window)
                labels.push_back(label);
        }
    }
    return labels;
}

WebWindow* WindowRegistry::focused() const {
    WebWindow* target = nullptr;
    for (const auto& [label, window] : windows_) {
        if (window->has_focus())
            target = window;
    }
    // Used when no registered window has the focus; the result stays null if the active window is
    // not a registered one.
    if (target == nullptr) {
        GtkWindow* active = app_.active_window();
        for (const auto& [label, window] : windows_) {
            if (window->gtk_window() == active)
                target = window;
        }
    }
    return target;
}

}  // namespace vd
