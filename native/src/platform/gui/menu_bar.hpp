#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/menu_tree.hpp"
#include "common/result.hpp"
#include "platform/gui/gtk_handles.hpp"

namespace vd {

// The application-wide menu bar that every application window shows, built from a menu tree.
// Each plain item gets an action of its own, so that one item can be enabled or disabled by
// itself; accelerators are registered with the application and run through those actions.
class MenuBar {
  public:
    using ItemHandler = std::function<void(const std::string& id)>;
    using PredefinedHandler = std::function<void(PredefinedItem)>;

    // The handlers run on the main loop after the click (or key press) has been dispatched, so
    // they may change the menu itself.
    MenuBar(GtkApplication* app, ItemHandler on_item, PredefinedHandler on_predefined);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;
    ~MenuBar();

    // Builds the menu of these top-level submenus and installs it as the application's menu bar.
    Status install(const std::vector<MenuNode>& top_level);

    // Enables or disables every plain item with this id.
    void set_item_enabled(std::string_view id, bool enabled);
    // Whether the first plain item with this id is enabled; false when there is none.
    bool item_enabled(std::string_view id) const;

    // Replaces the first submenu with `submenu.id` among the children of the top-level submenus,
    // at the same position. False when there is none (nothing changes).
    bool replace_submenu(const MenuNode& submenu);

    // Runs the action of the first enabled plain item with this id, as a click would.
    bool activate_item(std::string_view id);

    // What the menu shows, read back from the toolkit's menu: one entry per item, submenus
    // before their contents, for checking from outside.
    struct ShownItem {
        int depth = 0;
        std::string label;
        std::string id;  // the program's id; empty for submenus and predefined items
        std::string accel;
        bool enabled = true;
        bool submenu = false;
    };
    std::vector<ShownItem> shown_items() const;

  private:
    struct Item {
        std::string id;
        std::string action;  // empty once removed
    };
    // Where a submenu sits: its section (a menu of the toolkit) and its position there.
    struct Placement {
        std::string id;
        GMenu* section = nullptr;
        int position = 0;
        int depth = 0;
        std::vector<size_t> items;  // every plain item below it
    };

    GObjectPtr<GMenu> build_children(const std::vector<MenuNode>& children, int depth,
                                     std::vector<size_t>& items);
    GObjectPtr<GMenuItem> build_node(const MenuNode& node, GMenu* section, int depth,
                                     std::vector<size_t>& items);
    std::string predefined_action(PredefinedItem which, const std::string& accelerator);
    void remove_items(const std::vector<size_t>& indexes);
    static void on_activate(GSimpleAction* action, GVariant*, gpointer self);
    void describe(GMenuModel* model, int depth, std::vector<ShownItem>& out) const;

    GtkApplication* app_;
    ItemHandler on_item_;
    PredefinedHandler on_predefined_;
    GObjectPtr<GMenu> bar_;
    std::vector<Item> items_;
    std::vector<Placement> placements_;
    std::map<std::string, PredefinedItem, std::less<>> predefined_;
    unsigned next_action_ = 1;
};

}  // namespace vd
