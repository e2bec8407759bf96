#include "main/menu_events.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "main/menu_model.hpp"

namespace vd {

namespace {

// The window the user is working in: the first that has the focus, else the first of all.
void forward_to_working_window(WindowActions& app, std::string_view id) {
    const std::vector<std::string> labels = app.window_labels();
    if (labels.empty())
        return;
    auto target = std::find_if(labels.begin(), labels.end(), [&](const std::string& label) {
        return app.window_has_focus(label);
    });
    if (target == labels.end())
        target = labels.begin();
    app.emit_to_window(*target, id);
}

}  // namespace

void handle_menu_event(WindowActions& app, std::string_view id) {
    if (id == "menu:new-window") {
        (void)app.open_picker();
        return;
    }
    if (id == kRecentClearId) {
        // The item clears the unpinned entries (the store's "recents-changed" rebuilds Open
        // Recent) and still tells the pages, which may listen for it.
        app.clear_unpinned_recents();
        app.emit_app_event(kRecentClearId, Json());
        return;
    }
    if (id.starts_with(kRecentItemPrefix)) {
        (void)app.open_project_window_for_path(std::string(id.substr(kRecentItemPrefix.size())));
        return;
    }
    if (id.starts_with(kFocusItemPrefix)) {
        const std::string_view label = id.substr(kFocusItemPrefix.size());
        if (app.has_window(label))
            app.present_window(label);
        return;
    }
    forward_to_working_window(app, id);
}

}  // namespace vd
