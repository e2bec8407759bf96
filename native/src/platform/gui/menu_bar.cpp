/*
 * Turns a menu tree into a toolkit menu model plus one application action per plain item, and
 * routes activations back to the program's handlers. Building is recursive: build_children() and
 * build_node() call each other, filling items_ (program id to action name) and placements_ (where
 * each submenu with an id sits). Later calls find an item through items_ and act on its action,
 * while replace_submenu() uses placements_ to swap one submenu in the live model. An activation
 * runs the other way, from action name to id, and reaches the handler through the main loop's
 * queue.
 */
#include "platform/gui/menu_bar.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gui/main_loop.hpp"

namespace vd {
namespace {

// An empty or untranslatable `accel` leaves a list holding only the terminator, which clears the
// action's keys; remove_items() relies on this.
void set_accelerator(GtkApplication* app, const std::string& action, const std::string& accel) {
    const std::string detailed = "app." + action;
    const std::string key = toolkit_accelerator(accel);
    const char* accels[] = {key.empty() ? nullptr : key.c_str(), nullptr};
    gtk_application_set_accels_for_action(app, detailed.c_str(), accels);
}

}  // namespace

MenuBar::MenuBar(GtkApplication* app, ItemHandler on_item, PredefinedHandler on_predefined)
    : app_(app), on_item_(std::move(on_item)), on_predefined_(std::move(on_predefined)) {}

// The actions belong to the application and carry this object as handler data, so all of them are
// taken out of its action map before the object goes.
MenuBar::~MenuBar() {
    std::vector<size_t> all(items_.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    remove_items(all);
    for (const auto& [action, which] : predefined_)
        g_action_map_remove_action(G_ACTION_MAP(app_), action.c_str());
}

// Top-level submenus get no placement of their own; their children start at depth 1, the depth
// replace_submenu() searches. bar_ changes only after every node was accepted, so a failure leaves
// the installed menu bar in place.
Status MenuBar::install(const std::vector<MenuNode>& top_level) {
    auto bar = GObjectPtr<GMenu>::adopt(g_menu_new());
    for (const MenuNode& node : top_level) {
        if (node.kind != MenuNode::Kind::Submenu)
            return fail("a menu bar holds only submenus");
        std::vector<size_t> items;
        GObjectPtr<GMenu> submenu = build_children(node.children, 1, items);
        g_menu_append_submenu(bar.get(), node.label.c_str(), G_MENU_MODEL(submenu.get()));
    }
    bar_ = std::move(bar);
    gtk_application_set_menubar(app_, G_MENU_MODEL(bar_.get()));
    return ok_status();
}

// A list of children becomes one section per run of items between separators, which is how the
// toolkit draws separators.
GObjectPtr<GMenu> MenuBar::build_children(const std::vector<MenuNode>& children, int depth,
                                          std::vector<size_t>& items) {
    auto menu = GObjectPtr<GMenu>::adopt(g_menu_new());
    auto section = GObjectPtr<GMenu>::adopt(g_menu_new());
    auto close_section = [&] {
        // Empty runs are dropped, so leading, trailing or doubled separators draw nothing: A,
        // separator, separator, B gives two sections, not three.
        if (g_menu_model_get_n_items(G_MENU_MODEL(section.get())) > 0)
            g_menu_append_section(menu.get(), nullptr, G_MENU_MODEL(section.get()));
        section = GObjectPtr<GMenu>::adopt(g_menu_new());
    };
    for (const MenuNode& node : children) {
        if (node.kind == MenuNode::Kind::Separator) {
            close_section();
            continue;
        }
        GObjectPtr<GMenuItem> item = build_node(node, section.get(), depth, items);
        g_menu_append_item(section.get(), item.get());
    }
    close_section();
    return menu;
}

GObjectPtr<GMenuItem> MenuBar::build_node(const MenuNode& node, GMenu* section, int depth,
                                          std::vector<size_t>& items) {
    if (node.kind == MenuNode::Kind::Submenu) {
        Placement placement;
        placement.id = node.id;
        placement.section = section;
        // The item is appended only after this call, so the current count is the index it will
        // get: 2 when two items precede it. The section pointer is borrowed; the menu holding the
        // section keeps it alive.
        placement.position = g_menu_model_get_n_items(G_MENU_MODEL(section));
        placement.depth = depth;
        // The recursion records inner submenus first, so placements_ lists a submenu's descendants
        // directly before the submenu itself. replace_submenu() depends on that order.
        GObjectPtr<GMenu> submenu = build_children(node.children, depth + 1, placement.items);
        // The enclosing submenu lists these items too. This has to come before the placement is
        // moved away, and it also covers a submenu without an id, which gets no placement.
        items.insert(items.end(), placement.items.begin(), placement.items.end());
        if (!node.id.empty())
            placements_.push_back(std::move(placement));
        return GObjectPtr<GMenuItem>::adopt(
            g_menu_item_new_submenu(node.label.c_str(), G_MENU_MODEL(submenu.get())));
    }

    std::string action;
    if (node.kind == MenuNode::Kind::Predefined) {
        action = predefined_action(node.predefined, node.accelerator);
    } else {
        // Numbers are not reused, so a rebuilt item gets a fresh name and removing its
        // predecessor's action cannot hit the new one.
        action = "item-" + std::to_string(next_action_++);
        GSimpleAction* simple = g_simple_action_new(action.c_str(), nullptr);
        g_simple_action_set_enabled(simple, node.enabled ? TRUE : FALSE);
        g_signal_connect(simple, "activate", G_CALLBACK(on_activate), this);
        g_action_map_add_action(G_ACTION_MAP(app_), G_ACTION(simple));
        // The action map holds its own reference from here on.
        g_object_unref(simple);
        set_accelerator(app_, action, node.accelerator);
        // The size before the push is the new entry's index. Entries are never erased from items_,
        // only emptied, so stored indexes stay valid.
        items.push_back(items_.size());
        items_.push_back({node.id, action});
    }
    const std::string detailed = "app." + action;
    auto item = GObjectPtr<GMenuItem>::adopt(g_menu_item_new(node.label.c_str(), detailed.c_str()));
    const std::string accel = toolkit_accelerator(node.accelerator);
    if (!accel.empty())
        g_menu_item_set_attribute(item.get(), "accel", "s", accel.c_str());
    return item;
}

std::string MenuBar::predefined_action(PredefinedItem which, const std::string& accelerator) {
    const std::string action = "predefined-" + std::string(predefined_item(which).action);
    // Items for the same predefined entry share one action, and the keys registered with the first
    // stay in force. These actions are not listed in items_, so replacing a submenu leaves them
    // for other items to use; the destructor removes them.
    if (predefined_.contains(action))
        return action;
    GSimpleAction* simple = g_simple_action_new(action.c_str(), nullptr);
    g_signal_connect(simple, "activate", G_CALLBACK(on_activate), this);
    g_action_map_add_action(G_ACTION_MAP(app_), G_ACTION(simple));
    g_object_unref(simple);
    set_accelerator(app_, action, accelerator);
    predefined_.emplace(action, which);
    return action;
}

void MenuBar::remove_items(const std::vector<size_t>& indexes) {
    for (size_t index : indexes) {
        Item& item = items_[index];
        // Already removed; an index given twice does no harm.
        if (item.action.empty())
            continue;
        set_accelerator(app_, item.action, {});
        g_action_map_remove_action(G_ACTION_MAP(app_), item.action.c_str());
        item.action.clear();
    }
}

void MenuBar::set_item_enabled(std::string_view id, bool enabled) {
    // Ids may repeat, so the search goes on after a match.
    for (const Item& item : items_) {
        if (item.id != id || item.action.empty())
            continue;
        GAction* action = g_action_map_lookup_action(G_ACTION_MAP(app_), item.action.c_str());
        if (action != nullptr && G_IS_SIMPLE_ACTION(action))
            g_simple_action_set_enabled(G_SIMPLE_ACTION(action), enabled ? TRUE : FALSE);
    }
}

bool MenuBar::item_enabled(std::string_view id) const {
    for (const Item& item : items_) {
        if (item.id == id && !item.action.empty())
            return g_action_group_get_action_enabled(G_ACTION_GROUP(app_), item.action.c_str());
    }
    return false;
}

bool MenuBar::activate_item(std::string_view id) {
    for (const Item& item : items_) {
        if (item.id == id && !item.action.empty()) {
            if (!g_action_group_get_action_enabled(G_ACTION_GROUP(app_), item.action.c_str()))
                return false;
            g_action_group_activate_action(G_ACTION_GROUP(app_), item.action.c_str(), nullptr);
            return true;
        }
    }
    return false;
}

bool MenuBar::replace_submenu(const MenuNode& submenu) {
    // Ids without text were never recorded, so a match means submenu.id is not empty.
    auto found = std::find_if(placements_.begin(), placements_.end(), [&](const Placement& p) {
        return p.depth == 1 && p.id == submenu.id;
    });
    if (found == placements_.end())
        return false;
    // Copied out because the erase below invalidates `found`.
    GMenu* section = found->section;
    const int position = found->position;
    const std::vector<size_t> old_items = found->items;
    // The placements of submenus inside it were recorded just before its own, and go with it.
    const int depth = found->depth;
    size_t last = static_cast<size_t>(found - placements_.begin()) + 1;
    size_t first = last - 1;
    // With depths 1, 2, 2, 1 and a match at index 3, `last` is 4 and `first` walks back to 1,
    // where the entry before it has depth 1; indexes 1 to 3 are erased and the sibling at 0 stays.
    while (first > 0 && placements_[first - 1].depth > depth)
        --first;
    placements_.erase(placements_.begin() + static_cast<std::ptrdiff_t>(first),
                      placements_.begin() + static_cast<std::ptrdiff_t>(last));

    std::vector<size_t> ignored;
    // `submenu` must be of kind Submenu, or no placement is added and back() below would be a
    // different one. The collected indexes can be ignored: at depth 1 no enclosing placement lists
    // them.
    GObjectPtr<GMenuItem> item = build_node(submenu, section, depth, ignored);
    // build_node recorded the new placement at the end with the section's current size as its
    // position; it goes where the old one was.
    placements_.back().position = position;
    // Removing and inserting at the same index leaves the positions recorded for the neighbours
    // correct.
    g_menu_remove(section, position);
    g_menu_insert_item(section, position, item.get());
    // Last, once no shown item refers to the old actions.
    remove_items(old_items);
    return true;
}

std::vector<MenuBar::ShownItem> MenuBar::shown_items() const {
    std::vector<ShownItem> out;
    if (bar_)
        describe(G_MENU_MODEL(bar_.get()), 0, out);
    return out;
}

void MenuBar::describe(GMenuModel* model, int depth, std::vector<ShownItem>& out) const {
    const int count = g_menu_model_get_n_items(model);
    for (int i = 0; i < count; ++i) {
        if (auto section = GObjectPtr<GMenuModel>::adopt(
                g_menu_model_get_item_link(model, i, G_MENU_LINK_SECTION))) {
            // Sections are only grouping, so their items are reported at the same depth.
            describe(section.get(), depth, out);
            continue;
        }
        ShownItem shown;
        shown.depth = depth;
        gchar* text = nullptr;
        if (g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_LABEL, "s", &text))
            shown.label = GCharPtr(text).get();
        if (g_menu_model_get_item_attribute(model, i, "accel", "s", &text))
            shown.accel = GCharPtr(text).get();
        auto submenu = GObjectPtr<GMenuModel>::adopt(
            g_menu_model_get_item_link(model, i, G_MENU_LINK_SUBMENU));
        if (submenu) {
            shown.submenu = true;
            out.push_back(shown);
            describe(submenu.get(), depth + 1, out);
            continue;
        }
        if (g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_ACTION, "s", &text)) {
            // Drops the prefix build_node() added: "app.item-3" becomes "item-3". A predefined
            // action matches nothing in items_, which leaves the id empty.
            const std::string action = GCharPtr(text).get() + std::strlen("app.");
            for (const Item& item : items_) {
                if (item.action == action)
                    shown.id = item.id;
            }
            shown.enabled = g_action_group_get_action_enabled(G_ACTION_GROUP(app_), action.c_str());
        }
        out.push_back(shown);
    }
}

void MenuBar::on_activate(GSimpleAction* action, GVariant*, gpointer data) {
    auto* self = static_cast<MenuBar*>(data);
    const std::string name = g_action_get_name(G_ACTION(action));
    if (auto predefined = self->predefined_.find(name); predefined != self->predefined_.end()) {
        // Copied, as the queued call runs after this function has returned.
        const PredefinedItem which = predefined->second;
        run_on_main([self, which] { self->on_predefined_(which); });
        return;
    }
    for (const Item& item : self->items_) {
        if (item.action == name) {
            // Later, not inside the toolkit's activation: the handler may replace this very
            // item's submenu (Clear Recents rebuilds Open Recent).
            run_on_main([self, id = item.id] { self->on_item_(id); });
            return;
        }
    }
}

}  // namespace vd
