#include "main/menu_events.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "common/event_names.hpp"
#include "main/menu_model.hpp"

namespace vd {

namespace {

// The window the user is working in: the first that has the focus, else the first of all.
void forward_to_working_window(WindowActions& app, std::string_view id,
                               const Json& payload = nullptr) {
    const std::vector<std::string> labels = app.window_labels();
    if (labels.empty())
        return;
    auto target = std::find_if(labels.begin(), labels.end(), [&](const std::string& label) {
        return app.window_has_focus(label);
    });
    if (target == labels.end())
        target = labels.begin();
    app.emit_to_window(*target, id, payload);
}

// A window operation of the menu that failed is told to the window the user is looking at; the
// menu itself has nowhere to show it.
void report_failure(WindowActions& app, std::string_view id, const Status& done) {
    if (!done)
        forward_to_working_window(app, event_name::kMenuFailed,
                                  Json{{"id", id}, {"error", done.error().text}});
}

}  // namespace

void handle_menu_event(WindowActions& app, std::string_view id) {
    if (id == "menu:new-window") {
        report_failure(app, id, app.open_picker());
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
        report_failure(
            app, id,
            app.open_project_window_for_path(std::string(id.substr(kRecentItemPrefix.size()))));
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
