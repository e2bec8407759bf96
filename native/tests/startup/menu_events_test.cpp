/*
 * Tests how the id of a chosen menu item turns into calls on the application. Each test hands an
 * id to handle_menu_event and compares the whole log of a FakeApp, so a surplus call fails just as
 * a missing one does. Some ids act on windows or recents directly, and the rest go to a single
 * window as an event named after the id.
 */
#include "main/menu_events.hpp"

#include <gtest/gtest.h>

#include "startup/fake_app.hpp"

namespace vd {
namespace {

using Log = std::vector<std::string>;

TEST(MenuEvents, NativeItemsActWithoutReachingAnyPage) {
    struct Case {
        const char* id;
        Log log;
    };
    // Whatever follows "menu:recent:" is the path, with its spaces and last slash unchanged.
    // Focusing a window that is no longer there does nothing.
    const Case cases[] = {
        {"menu:new-window", {"open_picker"}},
        {"menu:recent:/home/a/My Docs/", {"open_project /home/a/My Docs/"}},
        // Clear Recents really clears (the store's "recents-changed" rebuilds Open Recent) and
        // still tells the pages.
        {"menu:recent-clear", {"clear_unpinned_recents", "app_event menu:recent-clear"}},
        {"menu:focus:project-1", {"present project-1"}},
        {"menu:focus:project-gone", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        test::FakeApp app;
        app.windows = {{"picker", true}, {"project-1", false}};
        app.folders = {"/home/a/My Docs/"};
        handle_menu_event(app, c.id);
        EXPECT_EQ(app.log, c.log);
    }
}

TEST(MenuEvents, ForwardedIdsGoToTheFocusedWindowOnly) {
    // Ids that the handler does not know, such as "anything", are forwarded too.
    for (const char* id : {"menu:save", "menu:open-folder", "menu:toggle-theme", "menu:help",
                           "menu:check-updates", "menu:recent-empty", "anything"}) {
        test::FakeApp app;
        app.windows = {{"picker", false}, {"project-1", false}, {"project-2", true}};
        handle_menu_event(app, id);
        EXPECT_EQ(app.log, Log{"to project-2 " + std::string(id)}) << id;
    }
}

TEST(MenuEvents, WithoutFocusTheFirstWindowGetsItAndWithoutWindowsNothingHappens) {
    test::FakeApp app;
    // The fallback goes by position in the window list, not by kind: project-1 stands before the
    // picker and gets the event.
    app.windows = {{"project-1", false}, {"picker", false}};
    handle_menu_event(app, "menu:save");
    EXPECT_EQ(app.log, Log{"to project-1 menu:save"});

    test::FakeApp empty;
    handle_menu_event(empty, "menu:save");
    EXPECT_TRUE(empty.log.empty());
}

// The menu has nowhere to show a failure: the page the user is looking at shows it.
TEST(MenuEvents, FailuresOfTheWindowOperationsReachTheFocusedWindow) {
    struct Case {
        const char* id;
        Log log;
    };
    // "menu:recent:" carries an empty path and is still tried, which explains the space at the end
    // of "open_project ".
    const Case cases[] = {
        {"menu:new-window",
         {"open_picker",
          R"(to project-2 menu:failed {"id":"menu:new-window","error":"create picker window: no display"})"}},
        {"menu:recent:/gone",
         {"open_project /gone",
          R"(to project-2 menu:failed {"id":"menu:recent:/gone","error":"not a folder"})"}},
        {"menu:recent:",
         {"open_project ",
          R"(to project-2 menu:failed {"id":"menu:recent:","error":"not a folder"})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        test::FakeApp app;
        app.picker_fails = true;
        // The focused window is the second one, so a failure sent to the first window would show
        // up.
        app.windows = {{"project-1", false}, {"project-2", true}};
        handle_menu_event(app, c.id);
        EXPECT_EQ(app.log, c.log);
        EXPECT_EQ(app.windows.size(), 2u);
    }
}

}  // namespace
}  // namespace vd
