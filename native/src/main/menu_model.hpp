#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/menu_tree.hpp"

namespace vd {

// The application menu's contents. The window layer only translates this tree into the
// toolkit's menu objects, so every id, label, accelerator and enabled rule is decided (and
// tested) here.

// What the Open Recent submenu needs of one recent project, in the stored order.
struct RecentMenuEntry {
    std::string path;
    std::string display_name;
    bool pinned = false;
};

inline constexpr std::string_view kOpenRecentId = "file.open_recent";
inline constexpr std::string_view kRecentItemPrefix = "menu:recent:";
inline constexpr std::string_view kRecentClearId = "menu:recent-clear";
inline constexpr std::string_view kRecentEmptyId = "menu:recent-empty";
inline constexpr std::string_view kWindowSubmenuId = "window";
// The Open Recent submenu shows at most this many entries.
inline constexpr size_t kMaxRecentMenuEntries = 20;

// The items that only make sense in a project window.
inline constexpr std::array<std::string_view, 7> project_only_menu_ids = {
    "menu:save",        "menu:publish",        "menu:sync",       "menu:reveal-in-finder",
    "menu:toggle-edit", "menu:toggle-sidebar", "menu:toggle-toc",
};

bool is_project_only_menu_id(std::string_view id);

// The host name of a web address ("https://verdalune.cloud/x" -> "verdalune.cloud"), for the
// "Visit …" label. An address without "://" is taken as starting with the host.
std::string host_of_address(std::string_view address);

MenuNode build_recent_submenu(const std::vector<RecentMenuEntry>& entries);

// The six top-level submenus: File, Edit, View, Project, Window, Help. All project-only items
// start enabled; `website_host` completes the "Visit " label.
std::vector<MenuNode> build_app_menu_tree(const std::vector<RecentMenuEntry>& recents,
                                          std::string_view website_host);

// Whether the project-only items are enabled while the window with this label is the one
// created or focused last.
bool project_menu_items_enabled(std::string_view window_label);

// Sets every plain item of the project-only ids, at any depth, to the state for `window_label`.
// Submenus, separators and predefined items keep their state whatever their id.
void update_project_menu_items(std::vector<MenuNode>& menu, std::string_view window_label);

// Puts `submenu` in place of the first Open Recent submenu found among the children of the
// top-level submenus, at the same position. Answers false (and drops `submenu`) when there is
// none.
bool replace_recent_submenu(std::vector<MenuNode>& menu, MenuNode submenu);

// "rebuild Open Recent failed: <error>", the line written when the submenu cannot be rebuilt.
std::string rebuild_recent_failed_text(std::string_view error);

}  // namespace vd
