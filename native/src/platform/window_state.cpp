/*
 * Keeps window geometry and flags in a per-application JSON file and judges whether a saved
 * position can still be used. Saving turns the label map into text and hands it to the config file
 * writer; loading reads the file and parses it entry by entry, so one bad window does not cost the
 * others theirs. The on-screen test is separate from loading: a parsed state may still lie off
 * every monitor until a caller checks it against the current layout.
 */
#include "platform/window_state.hpp"

#include <algorithm>
#include <limits>

#include "common/file_io.hpp"
#include "common/json.hpp"
#include "platform/config_file.hpp"

namespace vd {
namespace {

std::optional<int> read_int(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    // Read wide first, so that 3000000000 is refused by the range check instead of wrapping to a
    // negative int.
    const auto value = it->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<bool> read_bool(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

std::optional<WindowState> read_state(const Json& object) {
    if (!object.is_object())
        return std::nullopt;
    const auto x = read_int(object, "x"), y = read_int(object, "y");
    const auto width = read_int(object, "width"), height = read_int(object, "height");
    const auto maximized = read_bool(object, "maximized"), visible = read_bool(object, "visible");
    const auto decorated = read_bool(object, "decorated");
    const auto fullscreen = read_bool(object, "fullscreen");
    // These test presence, not value: a stored 0 or false passes.
    if (!x || !y || !width || !height || !maximized || !visible || !decorated || !fullscreen)
        return std::nullopt;
    if (*width < 1 || *height < 1)
        return std::nullopt;
    // Filled by position, so the order must follow the declaration in WindowState; two swapped
    // flags would still compile.
    return WindowState{*x, *y, *width, *height, *maximized, *visible, *decorated, *fullscreen};
}

}  // namespace

std::optional<std::string> window_state_path(std::string_view identifier) {
    return config_file_path(identifier, ".window-state.json");
}

std::string window_states_text(const WindowStates& states) {
    // Starts as an object so that an empty map is written as {} and not as null.
    Json out = Json::object();
    for (const auto& [label, s] : states) {
        out[label] = Json{{"x", s.x},
                          {"y", s.y},
                          {"width", s.width},
                          {"height", s.height},
                          {"maximized", s.maximized},
                          {"visible", s.visible},
                          {"decorated", s.decorated},
                          {"fullscreen", s.fullscreen}};
    }
    // A label that is not valid UTF-8 gets replacement characters; with the default handler dump
    // would throw.
    return out.dump(2, ' ', false, Json::error_handler_t::replace);
}

WindowStates parse_window_states(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // leaves by the same check below.
    const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    WindowStates states;
    if (!document.is_object())
        return states;
    for (const auto& [label, value] : document.items()) {
        if (auto state = read_state(value))
            states[label] = *state;
    }
    return states;
}

WindowStates load_window_states(const std::string& path) {
    auto text = read_regular_file(path);
    if (!text)
        return {};
    return parse_window_states(*text);
}

Status save_window_states(const std::string& path, const WindowStates& states) {
    return write_config_file(path, window_states_text(states));
}

bool position_is_on_screen(const WindowState& state, const std::vector<ScreenArea>& monitors) {
    // The top strip of the window, as tall as a title bar.
    constexpr long long kStrip = 32;
    constexpr long long kMinVisible = 64;
    // Widened before adding, because x near the int limit plus a width would overflow.
    const long long left = state.x, right = static_cast<long long>(state.x) + state.width;
    const long long top = state.y, bottom = static_cast<long long>(state.y) + kStrip;
    return std::any_of(monitors.begin(), monitors.end(), [&](const ScreenArea& m) {
        // Negative when the two do not meet. With a monitor spanning 0 to 1920, an 800 wide window
        // at x 1900 overlaps by 20 and fails, while one at 1856 overlaps by 64 and passes.
        const long long overlap_w =
            std::min(right, static_cast<long long>(m.x) + m.width) - std::max(left, 0LL + m.x);
        const long long overlap_h =
            std::min(bottom, static_cast<long long>(m.y) + m.height) - std::max(top, 0LL + m.y);
        // A window narrower than 64 must show its full width, and one row of the strip is enough:
        // y -31 passes on a monitor starting at 0, y -32 does not. Each monitor is judged alone,
        // so partial overlaps are not added up, and an empty list gives false.
        return overlap_w >= std::min<long long>(kMinVisible, state.width) && overlap_h > 0;
    });
}

}  // namespace vd
