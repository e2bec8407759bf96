#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"
#include "platform/gui/gui_app.hpp"
#include "platform/gui/web_context.hpp"
#include "platform/gui/web_window.hpp"
#include "platform/window_state.hpp"

namespace vd {

// What a kind of window looks like when it is made.
struct WindowKind {
    const char* what;  // for "create <what> window: "
    std::string title;
    int width, height, min_width, min_height;
};

// The open windows by label, each with the serial of its creation, and their saved geometry.
// Main thread only.
class WindowRegistry {
  public:
    using Windows = std::map<std::string, WebWindow*, std::less<>>;

    explicit WindowRegistry(GuiApp& app) : app_(app) {}
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // Reads the geometry saved at the last exit; windows made after this open where they were.
    void load_states(const std::string& identifier);
    // Keeps the geometry of every open window for the next start.
    void save_states();

    // A new window of `label` at `url`, placed where the last one of that label was.
    Result<WebWindow*> create(const std::string& label, const std::string& url,
                              const WindowKind& kind, WebContext& context, WebWindowHost& host);
    // The window is being destroyed: its geometry is kept, its label freed.
    void forget(WebWindow& window);

    WebWindow* find(std::string_view label) const;
    const Windows& all() const { return windows_; }
    // The serial a window got at creation; a later window of the same label gets another.
    unsigned long serial_of(const WebWindow& window) const;
    // Whether the window of `label` is still the one that had `serial` when a call was made.
    bool is_current(const std::string& label, unsigned long serial) const;
    // Labels of all windows, in the toolkit's order.
    std::vector<std::string> labels() const;
    // The window with the keyboard focus, else the one the toolkit last saw active; null when
    // none.
    WebWindow* focused() const;

  private:
    void remember_state(const WebWindow& window);

    GuiApp& app_;
    Windows windows_;
    std::map<const WebWindow*, unsigned long> serials_;
    unsigned long next_serial_ = 1;
    std::optional<std::string> state_file_;
    WindowStates states_;
};

}  // namespace vd
