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
    const Case cases[] = {
        {"menu:new-window", {"open_picker"}},
        {"menu:recent:/home/a/My Docs/", {"open_project /home/a/My Docs/"}},
        {"menu:recent:", {"open_project "}},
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
        handle_menu_event(app, c.id);
        EXPECT_EQ(app.log, c.log);
    }
}

TEST(MenuEvents, ForwardedIdsGoToTheFocusedWindowOnly) {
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
    app.windows = {{"project-1", false}, {"picker", false}};
    handle_menu_event(app, "menu:save");
    EXPECT_EQ(app.log, Log{"to project-1 menu:save"});

    test::FakeApp empty;
    handle_menu_event(empty, "menu:save");
    EXPECT_TRUE(empty.log.empty());
}

TEST(MenuEvents, FailuresOfTheWindowOperationsAreDropped) {
    test::FakeApp app;
    app.picker_fails = true;
    handle_menu_event(app, "menu:new-window");
    handle_menu_event(app, "menu:recent:/gone");
    EXPECT_EQ(app.log, (Log{"open_picker", "open_project /gone"}));
    EXPECT_TRUE(app.windows.empty());
}

}  // namespace
}  // namespace vd
