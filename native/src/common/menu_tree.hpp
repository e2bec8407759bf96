#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// A menu as plain data, shared by the code that decides its contents and the window layer that
// shows it.

// Items whose action belongs to the toolkit and the focused window, not to the program.
enum class PredefinedItem {
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    FullScreen,
    Minimise,
    Maximise,
    CloseWindow,  // the last one
};

// What the focused window does for a predefined item.
enum class PredefinedEffect {
    EditingCommand,  // the web view runs `editing_command` on its selection
    ToggleFullScreen,
    Minimise,
    ToggleMaximise,
    RequestClose,  // as the close button does, so the page may put it off
};

// One row per predefined item: the menu model takes its wording and keys, the menu bar its action
// name, the window its effect.
struct PredefinedItemRow {
    PredefinedItem item;
    std::string_view action;  // the toolkit action's name after "predefined-"
    std::string_view label;
    std::string_view accelerator;  // the framework's text form; empty for none
    PredefinedEffect effect;
    std::string_view editing_command;  // the web view's name of the command; empty for none
};

inline constexpr PredefinedItemRow predefined_items[] = {
    {PredefinedItem::Undo, "undo", "Undo", "CmdOrCtrl+Z", PredefinedEffect::EditingCommand, "Undo"},
    {PredefinedItem::Redo, "redo", "Redo", "CmdOrCtrl+Shift+Z", PredefinedEffect::EditingCommand,
     "Redo"},
    {PredefinedItem::Cut, "cut", "Cut", "CmdOrCtrl+X", PredefinedEffect::EditingCommand, "Cut"},
    {PredefinedItem::Copy, "copy", "Copy", "CmdOrCtrl+C", PredefinedEffect::EditingCommand, "Copy"},
    {PredefinedItem::Paste, "paste", "Paste", "CmdOrCtrl+V", PredefinedEffect::EditingCommand,
     "Paste"},
    {PredefinedItem::SelectAll, "select-all", "Select All", "CmdOrCtrl+A",
     PredefinedEffect::EditingCommand, "SelectAll"},
    {PredefinedItem::FullScreen, "full-screen", "Toggle Full Screen", "F11",
     PredefinedEffect::ToggleFullScreen, ""},
    {PredefinedItem::Minimise, "minimise", "Minimize", "", PredefinedEffect::Minimise, ""},
    {PredefinedItem::Maximise, "maximise", "Maximize", "", PredefinedEffect::ToggleMaximise, ""},
    {PredefinedItem::CloseWindow, "close-window", "Close Window", "CmdOrCtrl+W",
     PredefinedEffect::RequestClose, ""},
};

// Row i is the item of value i, so a new item cannot go without a row.
constexpr bool predefined_rows_in_order() {
    size_t i = 0;
    for (const PredefinedItemRow& row : predefined_items) {
        if (static_cast<size_t>(row.item) != i++)
            return false;
    }
    return i == static_cast<size_t>(PredefinedItem::CloseWindow) + 1;
}
static_assert(predefined_rows_in_order());

constexpr const PredefinedItemRow& predefined_item(PredefinedItem which) {
    return predefined_items[static_cast<size_t>(which)];
}

struct MenuNode {
    enum class Kind { Item, Separator, Submenu, Predefined };

    Kind kind = Kind::Item;
    // Items and submenus. Empty for a submenu that has no id of its own, and for predefined
    // items, which are told apart by `predefined`.
    std::string id;
    std::string label;
    // The framework's text form ("CmdOrCtrl+Shift+O"); empty for none.
    std::string accelerator;
    bool enabled = true;
    PredefinedItem predefined = PredefinedItem::Undo;
    std::vector<MenuNode> children;
};

// The toolkit's accelerator text for the framework form: "CmdOrCtrl+Shift+O" ->
// "<Primary><Shift>o", "F11" -> "F11". Empty for none.
std::string toolkit_accelerator(std::string_view accelerator);

}  // namespace vd
