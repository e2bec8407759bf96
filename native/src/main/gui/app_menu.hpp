#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/menu_tree.hpp"
#include "common/result.hpp"
#include "main/gui/shell_events.hpp"
#include "main/window_actions.hpp"
#include "platform/gui/menu_bar.hpp"

namespace vd {

// The application menu, held for the life of the application. Every window shows this one menu,
// so changing an item through it changes it everywhere. The project-only items follow the
// window that was created or focused last.
class AppMenu {
  public:
    AppMenu() = default;
    AppMenu(const AppMenu&) = delete;
    AppMenu& operator=(const AppMenu&) = delete;

    // Builds the menu from the recent projects and installs it as the application-wide menu bar;
    // Open Recent is rebuilt on every "recents-changed". A click on an item goes to
    // handle_menu_event over `actions`, a predefined item to `run_predefined`.
    Status install(GtkApplication* app, EventHub& events, WindowActions& actions,
                   std::function<void(PredefinedItem)> run_predefined);

    // For a new picker or project window: the project-only items follow it now and every time
    // it gains the focus.
    void follow_window(const std::string& label);
    void window_focused(const std::string& label);
    void window_gone(const std::string& label);

    // What the menu bar shows, as JSON: [{"depth", "label", "id", "accel", "enabled",
    // "submenu"}], each submenu before its contents. For automation.
    Json shown_items();
    // Runs the item of `id` as a click would; false when there is none. For automation.
    bool activate_item(const std::string& id);

  private:
    std::shared_ptr<MenuBar> current();
    // Open Recent anew from the recents as they are now, at its old place.
    void rebuild_recent();
    // Enables the project-only items when `window_label` is a project window's, else disables
    // them.
    void update_project_items(std::string_view window_label);

    std::mutex mutex_;
    std::shared_ptr<MenuBar> menu_;
    std::set<std::string, std::less<>> focus_labels_;
};

}  // namespace vd
