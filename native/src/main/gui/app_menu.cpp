/*
 * Builds the application's menu bar, keeps its Open Recent part in step with the stored recents,
 * and switches the project-only items as windows come and gain focus. install must succeed first:
 * until then there is no menu, and the other methods change or report nothing on screen. Most work
 * takes a shared copy of the menu under the lock and uses it after the lock is released.
 */
#include "main/gui/app_menu.hpp"

#include <vector>

#include "common/settings.hpp"
#include "fs_commands/recent_store.hpp"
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

}  // namespace

Status AppMenu::install(GtkApplication* app, EventHub& events, WindowActions& actions,
                        std::function<void(PredefinedItem)> run_predefined) {
    const std::vector<MenuNode> tree =
        build_app_menu_tree(recent_menu_entries(), host_of_address(settings().website_url));
    // The click handler holds `actions` by reference, so that object must outlive the menu bar.
    auto menu = std::make_shared<MenuBar>(
        app, [&actions](const std::string& id) { handle_menu_event(actions, id); },
        std::move(run_predefined));
    if (auto installed = menu->install(tree); !installed)
        return installed;
    {
        // Stored after a successful install only; a failed one leaves the pointer empty.
        std::lock_guard lock(mutex_);
        menu_ = std::move(menu);
    }
    // The listener holds `this`, so the AppMenu must live as long as the hub may raise events.
    events.add_native_listener("recents-changed", [this](const Json&) { rebuild_recent(); });
    return ok_status();
}

std::shared_ptr<MenuBar> AppMenu::current() {
    std::lock_guard lock(mutex_);
    return menu_;
}

void AppMenu::rebuild_recent() {
    // Held over reading the recents as well as replacing the submenu, so of two rebuilds the later
    // one cannot be overwritten by the older list of the other.
    std::lock_guard lock(mutex_);
    if (!menu_)
        return;
    // Reading the recents cannot fail (a damaged file reads as none), so the rebuild always has a
    // submenu to put in place.
    (void)menu_->replace_submenu(build_recent_submenu(recent_menu_entries()));
}

void AppMenu::update_project_items(std::string_view window_label) {
    const std::shared_ptr<MenuBar> menu = current();
    if (!menu)
        return;
    const bool enabled = project_menu_items_enabled(window_label);
    for (std::string_view id : project_only_menu_ids)
        menu->set_item_enabled(id, enabled);
}

void AppMenu::follow_window(const std::string& label) {
    update_project_items(label);
    focus_labels_.insert(label);
}

void AppMenu::window_focused(const std::string& label) {
    // Focus on a window that was never followed leaves the items as the last followed window set
    // them.
    if (focus_labels_.contains(label))
        update_project_items(label);
}

void AppMenu::window_gone(const std::string& label) {
    focus_labels_.erase(label);
}

Json AppMenu::shown_items() {
    Json list = Json::array();
    const std::shared_ptr<MenuBar> menu = current();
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

bool AppMenu::activate_item(const std::string& id) {
    const std::shared_ptr<MenuBar> menu = current();
    return menu != nullptr && menu->activate_item(id);
}

}  // namespace vd
