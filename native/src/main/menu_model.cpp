/*
 * Builds the application menu as a tree of MenuNode values and later changes that tree in place.
 * Small helpers make one node each, the builders of the submenus nest them, and
 * build_app_menu_tree joins the results in display order. Two changes can follow: project-only
 * items are switched by a window's label, and Open Recent is swapped whole. Both find their nodes
 * by id, so an id changed here must stay in step with the header's constants and with
 * handle_menu_event. No state is kept between calls.
 */
#include "main/menu_model.hpp"

#include <algorithm>
#include <utility>

namespace vd {
namespace {

// Without an accelerator argument the node's accelerator is empty, as for "Sync".
MenuNode item(std::string id, std::string label, std::string accelerator = {}) {
    MenuNode node;
    node.kind = MenuNode::Kind::Item;
    node.id = std::move(id);
    node.label = std::move(label);
    node.accelerator = std::move(accelerator);
    return node;
}

MenuNode separator() {
    MenuNode node;
    node.kind = MenuNode::Kind::Separator;
    return node;
}

MenuNode submenu(std::string id, std::string label, std::vector<MenuNode> children) {
    MenuNode node;
    node.kind = MenuNode::Kind::Submenu;
    node.id = std::move(id);
    node.label = std::move(label);
    node.children = std::move(children);
    return node;
}

// The toolkit's own wording and keys for the items it acts on by itself.
MenuNode predefined(PredefinedItem which) {
    const PredefinedItemRow& row = predefined_item(which);
    MenuNode node;
    node.kind = MenuNode::Kind::Predefined;
    node.predefined = which;
    node.label = row.label;
    node.accelerator = row.accelerator;
    return node;
}

// Open Recent has to stay a direct child of this submenu, because replace_recent_submenu looks no
// deeper than the children of the top level.
MenuNode file_submenu(const std::vector<RecentMenuEntry>& recents) {
    return submenu({}, "File",
                   {
                       item("menu:new-window", "New Window", "CmdOrCtrl+N"),
                       separator(),
                       item("menu:open-folder", "Open Folder\u2026", "CmdOrCtrl+O"),
                       item("menu:open-folder-new-window", "Open Folder in New Window\u2026",
                            "CmdOrCtrl+Shift+O"),
                       item("menu:open-cloud", "Open from Cloud\u2026"),
                       separator(),
                       build_recent_submenu(recents),
                       separator(),
                       predefined(PredefinedItem::CloseWindow),
                   });
}

MenuNode edit_submenu() {
    return submenu({}, "Edit",
                   {
                       predefined(PredefinedItem::Undo),
                       predefined(PredefinedItem::Redo),
                       separator(),
                       predefined(PredefinedItem::Cut),
                       predefined(PredefinedItem::Copy),
                       predefined(PredefinedItem::Paste),
                       predefined(PredefinedItem::SelectAll),
                   });
}

// The first three toggles are in project_only_menu_ids and follow the window's label; the theme
// toggle is not, so it keeps its state in every window.
MenuNode view_submenu() {
    return submenu({}, "View",
                   {
                       item("menu:toggle-edit", "Toggle Edit Mode", "CmdOrCtrl+E"),
                       item("menu:toggle-sidebar", "Toggle Sidebar", "CmdOrCtrl+B"),
                       item("menu:toggle-toc", "Toggle On-this-Page", "CmdOrCtrl+J"),
                       separator(),
                       item("menu:toggle-theme", "Toggle Theme", "CmdOrCtrl+Shift+L"),
                       separator(),
                       predefined(PredefinedItem::FullScreen),
                   });
}

MenuNode project_submenu() {
    return submenu({}, "Project",
                   {
                       item("menu:save", "Save", "CmdOrCtrl+S"),
                       item("menu:publish", "Publish\u2026", "CmdOrCtrl+Shift+P"),
                       item("menu:sync", "Sync"),
                       separator(),
                       item("menu:reveal-in-finder", "Reveal Docs in File Manager"),
                   });
}

MenuNode window_submenu() {
    // Unlike the other top-level submenus, this one carries an id, so it can be found in the tree
    // without relying on its label or position.
    return submenu(std::string(kWindowSubmenuId), "Window",
                   {
                       predefined(PredefinedItem::Minimise),
                       predefined(PredefinedItem::Maximise),
                       separator(),
                       predefined(PredefinedItem::CloseWindow),
                   });
}

// Expects a bare host name, as host_of_address returns it, since the text goes into the label
// unchanged.
MenuNode help_submenu(std::string_view website_host) {
    return submenu({}, "Help",
                   {
                       item("menu:help", "Verdalune Docs Help"),
                       item("menu:visit-website", "Visit " + std::string(website_host)),
                       item("menu:report-issue", "Report Issue"),
                       separator(),
                       item("menu:check-updates", "Check for Updates\u2026"),
                   });
}

void set_project_items(std::vector<MenuNode>& nodes, bool enabled) {
    for (MenuNode& node : nodes) {
        // The kind is tested as well as the id, so a submenu or separator is never switched.
        if (node.kind == MenuNode::Kind::Item && is_project_only_menu_id(node.id))
            node.enabled = enabled;
        // Runs for every node, whatever its kind; a node without children ends the recursion.
        set_project_items(node.children, enabled);
    }
}

}  // namespace

bool is_project_only_menu_id(std::string_view id) {
    return std::find(project_only_menu_ids.begin(), project_only_menu_ids.end(), id) !=
           project_only_menu_ids.end();
}

std::string host_of_address(std::string_view address) {
    if (const size_t scheme_end = address.find("://"); scheme_end != std::string_view::npos)
        address.remove_prefix(scheme_end + 3);
    // Has to come before the searches for '@' and ':', which would otherwise match characters in
    // the path or query. With no delimiter the count is npos and the whole text stays.
    address = address.substr(0, address.find_first_of("/?#"));
    if (const size_t at = address.rfind('@'); at != std::string_view::npos)
        address.remove_prefix(at + 1);
    // A port is not part of the host name; a bracketed IPv6 host keeps its colons.
    const size_t bracket = address.rfind(']');
    // In "[::1]:8080" the last colon (5) lies after the bracket (4), so the port is cut. In
    // "[::1]" the last colon (2) lies before it, so nothing is cut.
    const size_t colon = address.rfind(':');
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket))
        address = address.substr(0, colon);
    return std::string(address);
}

// Used for the first build and fit as the replacement for replace_recent_submenu, since the result
// carries kOpenRecentId in either case.
MenuNode build_recent_submenu(const std::vector<RecentMenuEntry>& entries) {
    std::vector<MenuNode> children;
    if (entries.empty()) {
        // A disabled line keeps the submenu from being empty; Clear Recents is left out, as there
        // is nothing to clear.
        MenuNode placeholder = item(std::string(kRecentEmptyId), "(no recent projects)");
        placeholder.enabled = false;
        children.push_back(std::move(placeholder));
    } else {
        // Entries past the limit are dropped from the end, so the caller's order decides which
        // ones show.
        const size_t shown = std::min(entries.size(), kMaxRecentMenuEntries);
        for (size_t i = 0; i < shown; ++i) {
            const RecentMenuEntry& entry = entries[i];
            std::string label =
                entry.pinned ? "\U0001F4CC " + entry.display_name : entry.display_name;
            // Only the digits 1 to 9 serve as keys: index 0 gets "CmdOrCtrl+1", index 8 gets
            // "CmdOrCtrl+9", and from index 9 on there is no accelerator.
            std::string accelerator = i < 9 ? "CmdOrCtrl+" + std::to_string(i + 1) : "";
            // The id carries the whole path; handle_menu_event cuts the prefix off again to learn
            // which project to open, so the path must go in unaltered.
            children.push_back(item(std::string(kRecentItemPrefix) + entry.path, std::move(label),
                                    std::move(accelerator)));
        }
        children.push_back(separator());
        // This id has '-' where kRecentItemPrefix has ':', so it cannot be taken for a recent
        // entry.
        children.push_back(item(std::string(kRecentClearId), "Clear Recents"));
    }
    return submenu(std::string(kOpenRecentId), "Open Recent", std::move(children));
}

std::vector<MenuNode> build_app_menu_tree(const std::vector<RecentMenuEntry>& recents,
                                          std::string_view website_host) {
    std::vector<MenuNode> menu;
    menu.push_back(file_submenu(recents));
    menu.push_back(edit_submenu());
    menu.push_back(view_submenu());
    menu.push_back(project_submenu());
    menu.push_back(window_submenu());
    menu.push_back(help_submenu(website_host));
    return menu;
}

// The prefix is the one project_window_label puts before its hash, so labels such as "picker"
// answer false. The two must change together.
bool project_menu_items_enabled(std::string_view window_label) {
    return window_label.starts_with("project-");
}

void update_project_menu_items(std::vector<MenuNode>& menu, std::string_view window_label) {
    set_project_items(menu, project_menu_items_enabled(window_label));
}

// Compares kind and id, not the label, and stops at the first match, so the loops never go on over
// a tree that has just changed.
bool replace_recent_submenu(std::vector<MenuNode>& menu, MenuNode replacement) {
    for (MenuNode& top : menu) {
        for (MenuNode& child : top.children) {
            if (child.kind == MenuNode::Kind::Submenu && child.id == kOpenRecentId) {
                child = std::move(replacement);
                return true;
            }
        }
    }
    return false;
}

std::string rebuild_recent_failed_text(std::string_view error) {
    return "rebuild Open Recent failed: " + std::string(error);
}

}  // namespace vd
