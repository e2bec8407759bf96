#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace vd {

// Where a window was and how it looked, kept by window label between runs.
struct WindowState {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;

    bool operator==(const WindowState&) const = default;
};

using WindowStates = std::map<std::string, WindowState, std::less<>>;

// "<config folder>/<identifier>/.window-state.json", the config folder being $XDG_CONFIG_HOME
// when it is an absolute path and "<home>/.config" otherwise. None without a home folder.
std::optional<std::string> window_state_path(std::string_view identifier);

// A JSON object: label -> {"x", "y", "width", "height", "maximized", "visible", "decorated",
// "fullscreen"}.
std::string window_states_text(const WindowStates& states);
// Entries that do not read (a missing or mistyped member, a size below 1) are left out; a text
// that is not a JSON object gives no entries at all.
WindowStates parse_window_states(std::string_view text);

// A missing or damaged file reads as no entries.
WindowStates load_window_states(const std::string& path);
// Creates the folder (0700) when missing and replaces the file atomically.
Status save_window_states(const std::string& path, const WindowStates& states);

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Whether a restored position still shows a usable part of the window (its top strip, where the
// title bar is) on one of the monitors; a window saved on a monitor that is gone is placed by the
// window manager instead.
bool position_is_on_screen(const WindowState& state, const std::vector<ScreenArea>& monitors);

}  // namespace vd
