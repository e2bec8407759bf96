/*
 * Stands in for the running application behind WindowActions, so that menu and deep link handling
 * can be tested without a display. A test sets the windows, folders and picker failure, calls a
 * handler and compares the log. Requests and events add one line each in call order, while the
 * label and focus queries leave no trace.
 */
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "main/window_actions.hpp"

namespace vd::test {

// A running application reduced to its windows, and a log of everything asked of it.
class FakeApp : public WindowActions {
  public:
    struct Window {
        std::string label;
        bool focused = false;
    };

    std::vector<Window> windows;
    std::set<std::string> folders;  // paths that open a project window
    bool picker_fails = false;
    std::vector<std::string> log;

    Status open_picker() override {
        // Logged before it can fail, so a test sees the attempt as well as the error.
        log.push_back("open_picker");
        if (picker_fails)
            return fail("create picker window: no display");
        if (!has_window("picker"))
            windows.push_back({"picker"});
        return ok_status();
    }
    Status open_project_window_for_path(const std::string& path) override {
        log.push_back("open_project " + path);
        // Paths match exactly: with "/home/a/My Docs/" in the set, the same path without its last
        // slash fails.
        if (!folders.contains(path))
            return fail("not a folder");
        // The label is derived from the path, so opening a path twice finds the first window and
        // adds no second one.
        const std::string label = "project-" + std::to_string(std::hash<std::string>{}(path));
        if (!has_window(label))
            windows.push_back({label});
        return ok_status();
    }
    std::vector<std::string> window_labels() override {
        std::vector<std::string> labels;
        for (const Window& w : windows)
            labels.push_back(w.label);
        return labels;
    }
    bool window_has_focus(std::string_view label) override {
        return std::any_of(windows.begin(), windows.end(),
                           [&](const Window& w) { return w.label == label && w.focused; });
    }
    void present_window(std::string_view label) override {
        log.push_back("present " + std::string(label));
    }
    void emit_app_event(std::string_view name, const Json& payload) override {
        // A null payload adds nothing to the line; a string payload appears in JSON quotes.
        log.push_back("app_event " + std::string(name) +
                      (payload.is_null() ? "" : " " + to_json_text(payload)));
    }
    void emit_to_window(std::string_view label, std::string_view name,
                        const Json& payload) override {
        log.push_back("to " + std::string(label) + " " + std::string(name) +
                      (payload.is_null() ? "" : " " + to_json_text(payload)));
    }
    void clear_unpinned_recents() override { log.push_back("clear_unpinned_recents"); }
};

}  // namespace vd::test
