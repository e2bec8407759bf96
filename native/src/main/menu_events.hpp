#pragma once

#include <string_view>

#include "main/window_actions.hpp"

namespace vd {

inline constexpr std::string_view kFocusItemPrefix = "menu:focus:";

// One click on an item of the application menu, by the item's id. Opening the picker, opening a
// recent project, Clear Recents and focusing a window are done here; every other id goes, as an
// event of the same name without payload, to the page of the focused window (else of the first
// window). Every failure ends here.
void handle_menu_event(WindowActions& app, std::string_view id);

}  // namespace vd
