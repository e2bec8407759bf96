#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"
#include "platform/gui/menu_bar.hpp"

namespace vd {

class Shell;
class WebWindow;

// The application menu, held for the life of the application. Every window shows this one menu,
// so changing an item through it changes it everywhere.
struct AppMenuState {
    std::mutex mutex;
    std::shared_ptr<MenuBar> menu;
};

// Builds the menu from the recent projects, installs it as the application-wide menu bar, keeps
// it in the shell's AppMenuState and rebuilds Open Recent on every "recents-changed".
Status build_app_menu(Shell& shell);

// Open Recent anew from the recents as they are now, at its old place.
void rebuild_recent_menu(Shell& shell);

// Enables the project-only items when `window_label` is a project window's, else disables them.
void update_project_menu_items(Shell& shell, std::string_view window_label);

// For a new picker or project window: the project-only items follow it now and every time it
// gains the focus.
void attach_window_menu_state(Shell& shell, WebWindow& window, const std::string& label);

// What the menu bar shows, as JSON: [{"depth", "label", "id", "accel", "enabled", "submenu"}],
// each submenu before its contents. For automation.
Json shown_menu_items(Shell& shell);

}  // namespace vd
