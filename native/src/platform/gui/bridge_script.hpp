#pragma once

#include <string>
#include <string_view>

#include "common/json.hpp"

namespace vd {

// The script message handler the pages post to.
inline constexpr std::string_view bridge_handler_name = "vdBridge";
// The page function native code hands events and close requests to.
inline constexpr std::string_view bridge_receiver_name = "__vdBridgeReceive";
// The internal event that asks the page whether its window may close.
inline constexpr std::string_view close_requested_event = "__vd:close-requested";
// The internal event that asks the page whether its window may load its page again (a reload):
// the page reloads it through the "window.reload" facility when it may.
inline constexpr std::string_view reload_requested_event = "__vd:reload-requested";
// The internal event that carries an update's download progress to the window installing it.
inline constexpr std::string_view update_progress_event = "__vd:update-progress";

// The document-start script that defines window.__bridge in a page of window `label`. Under
// automation it also defines window.__bridgeAutomation for the end-to-end tests. `app_links` (an
// object of addresses from the settings) becomes window.__bridge.app.links.
std::string bridge_user_script(std::string_view label, bool automation, const Json& app_links);

}  // namespace vd
