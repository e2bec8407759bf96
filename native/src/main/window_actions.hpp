#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// What the menu, deep-link and start-up handlers need of the running application. The window
// layer implements it over the real windows; tests use a fake. Every call happens on the main
// thread.
class WindowActions {
  public:
    virtual ~WindowActions() = default;

    // Create the picker, or raise and focus the existing one.
    virtual Status open_picker() = 0;
    // Create the project window of `path`, or raise and focus the existing one.
    virtual Status open_project_window_for_path(const std::string& path) = 0;

    // Labels of all windows, in the toolkit's order.
    virtual std::vector<std::string> window_labels() = 0;
    // Whether the window has the keyboard focus; a window that cannot be asked answers false.
    virtual bool window_has_focus(std::string_view label) = 0;
    // Restore the window if it is minimised and give it the focus.
    virtual void present_window(std::string_view label) = 0;

    // An application event: every page and every native listener of that name. `payload` is null
    // for events without one.
    virtual void emit_app_event(std::string_view name, const Json& payload) = 0;
    // An event for one window's page only; `payload` is null for events without one.
    virtual void emit_to_window(std::string_view label, std::string_view name,
                                const Json& payload) = 0;

    // Removes the recent projects that are not pinned, through the recents store (which then
    // raises "recents-changed").
    virtual void clear_unpinned_recents() = 0;

    bool has_window(std::string_view label);
};

}  // namespace vd
