/*
 * Installs the menu bar built from the saved recents and the website's host, then keeps it in step
 * with the running application. The bar is shared through a mutex-guarded state that
 * build_app_menu fills; until then updates do nothing and the listing is empty. Later a
 * recents-changed event replaces the recent submenu, and a window's label decides whether the
 * project-only items are enabled.
 */
#include "main/gui/shell_menu.hpp"

#include <cstdio>
#include <vector>

#include "common/settings.hpp"
#include "fs_commands/recent_store.hpp"
#include "main/gui/shell_app.hpp"
#include "main/menu_events.hpp"
#include "main/menu_model.hpp"

namespace vd {
namespace {

std::vector<RecentMenuEntry> recent_menu_entries() {
    std::vector<RecentMenuEntry> entries;
    for (const RecentEntry& entry : load_recents().entries)
        entries.push_back({entry.path, entry.display_name, entry.pinned});
    return entries;
}

// The copied pointer keeps the menu alive once the lock is released, so callers can work on it
// without holding the mutex.
std::shared_ptr<MenuBar> current_menu(Shell& shell) {
    AppMenuState& state = shell.menu_state();
    std::lock_guard lock(state.mutex);
    return state.menu;
}

}  // namespace

Status build_app_menu(Shell& shell) {
    const std::vector<MenuNode> tree =
        build_app_menu_tree(recent_menu_entries(), host_of_address(settings().website_url));
    auto menu = std::make_shared<MenuBar>(
        shell.gtk_application(), [&shell](const std::string& id) { handle_menu_event(shell, id); },
        [&shell](PredefinedItem which) { shell.run_predefined_item(which); });
    // The menu is published only after a successful install: on failure the shared state stays as
    // it was and no listener is added.
    if (auto installed = menu->install(tree); !installed)
        return installed;
    {
        AppMenuState& state = shell.menu_state();
        std::lock_guard lock(state.mutex);
        state.menu = std::move(menu);
    }
    // Each call adds another listener, so building the menu twice would rebuild the submenu twice
    // per event.
    shell.events().add_native_listener("recents-changed",
                                       [&shell](const Json&) { rebuild_recent_menu(shell); });
    return ok_status();
}

void rebuild_recent_menu(Shell& shell) {
    AppMenuState& state = shell.menu_state();
    std::lock_guard lock(state.mutex);
    if (!state.menu)
        return;
    // Reading the recents cannot fail (a damaged file reads as none), so the rebuild always has a
    // submenu to put in place.
    (void)state.menu->replace_submenu(build_recent_submenu(recent_menu_entries()));
}

void update_project_menu_items(Shell& shell, std::string_view window_label) {
    const std::shared_ptr<MenuBar> menu = current_menu(shell);
    if (!menu)
        return;
    // One label decides for the whole bar: the project-only items are switched on or off together.
    const bool enabled = project_menu_items_enabled(window_label);
    for (std::string_view id : project_only_menu_ids)
        menu->set_item_enabled(id, enabled);
}

void attach_window_menu_state(Shell& shell, WebWindow&, const std::string& label) {
    update_project_menu_items(shell, label);
    shell.track_menu_focus(label);
}

Json shown_menu_items(Shell& shell) {
    Json list = Json::array();
    const std::shared_ptr<MenuBar> menu = current_menu(shell);
    if (!menu)
        return list;
    for (const MenuBar::ShownItem& item : menu->shown_items()) {
        list.push_back(Json{{"depth", item.depth},
                            {"label", item.label},
                            {"id", item.id},
                            {"accel", item.accel},
                            {"enabled", item.enabled},
                            {"submenu", item.submenu}});
    }
    return list;
}

}  // namespace vd
