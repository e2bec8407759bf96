#pragma once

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
    CloseWindow,
};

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
