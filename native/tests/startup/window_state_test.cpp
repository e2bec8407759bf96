/*
 * Checks the window placement that is kept as JSON between runs: writing and parsing the text,
 * choosing the file's path, saving and loading it, and judging whether a stored position can still
 * be used. Reading is forgiving, as a bad entry is dropped and an unreadable file gives an empty
 * set, while saving reports its outcome.
 */
#include "platform/window_state.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace vd {
namespace {

// The two states have opposite values for every flag, so a flag that is lost or stuck at one value
// breaks the round trip.
const WindowState kProject{10, 20, 1200, 800, false, true, true, false};
const WindowState kPicker{-5, 0, 640, 480, true, false, false, true};

TEST(WindowState, TextRoundTripsEveryFlagByLabel) {
    const WindowStates states = {{"project-0badf00d", kProject}, {"picker", kPicker}};
    EXPECT_EQ(parse_window_states(window_states_text(states)), states);
}

TEST(WindowState, EntriesThatDoNotReadAreLeftOut) {
    // Each bad entry breaks one rule: flags missing, a number given as text, a width of 0, an x
    // beyond a 32-bit int, and a value that is no object. They must not take the good entry with
    // them.
    const char* text = R"({
        "good": {"x": 1, "y": 2, "width": 3, "height": 4, "maximized": false, "visible": true,
                 "decorated": true, "fullscreen": false},
        "missing": {"x": 1, "y": 2, "width": 3, "height": 4},
        "mistyped": {"x": "1", "y": 2, "width": 3, "height": 4, "maximized": false,
                     "visible": true, "decorated": true, "fullscreen": false},
        "empty": {"x": 1, "y": 2, "width": 0, "height": 4, "maximized": false, "visible": true,
                  "decorated": true, "fullscreen": false},
        "huge": {"x": 99999999999, "y": 2, "width": 3, "height": 4, "maximized": false,
                 "visible": true, "decorated": true, "fullscreen": false},
        "scalar": 5
    })";
    const WindowStates states = parse_window_states(text);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states.at("good"), (WindowState{1, 2, 3, 4, false, true, true, false}));
    // "[]" and "null" are valid JSON but no object, and the last text has extra characters after a
    // complete object.
    for (const char* broken : {"", "[]", "{", "null", "{\"a\": 1} x"})
        EXPECT_TRUE(parse_window_states(broken).empty()) << broken;
}

TEST(WindowState, FileSitsInTheConfigFolderNamedByTheIdentifier) {
    test::TempDir home;
    test::ScopedEnv home_env("HOME", home.path().c_str());
    {
        test::ScopedEnv config("XDG_CONFIG_HOME", (home / "cfg").c_str());
        EXPECT_EQ(window_state_path("cloud.verdalune.docs"),
                  home / "cfg/cloud.verdalune.docs/.window-state.json");
    }
    // A null or relative value does not count, so the path falls back to .config under HOME.
    for (const char* config : {static_cast<const char*>(nullptr), "relative"}) {
        test::ScopedEnv env("XDG_CONFIG_HOME", config);
        EXPECT_EQ(window_state_path("cloud.verdalune.docs"),
                  home / ".config/cloud.verdalune.docs/.window-state.json");
    }
}

TEST(WindowState, SaveCreatesTheFoldersAndLoadReadsItBack) {
    test::TempDir home;
    // Neither folder in this path exists yet, so saving has to create both.
    const std::string path = home / ".config/cloud.verdalune.docs/.window-state.json";
    const WindowStates states = {{"picker", kPicker}};
    auto saved = save_window_states(path, states);
    ASSERT_TRUE(saved.ok()) << saved.error().text;
    EXPECT_EQ(load_window_states(path), states);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    test::write_file(path, "{ not json");
    EXPECT_TRUE(load_window_states(path).empty());
    EXPECT_TRUE(load_window_states(home / "missing.json").empty());
}

TEST(WindowState, APositionOffEveryMonitorIsNotRestored) {
    const std::vector<ScreenArea> monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        int x, y;
        bool on_screen;
    };
    // The window is 1200 by 800. At x = -1100 a strip of 100 is still visible and enough; at -1190
    // just 10 remain, too few. At y = -40 most of the window shows, but its top edge is off the
    // screen, so it is refused. At 2000,1050 the top lies below the second monitor, which ends at
    // 1024, and right of the first, which ends at 1920.
    const Case cases[] = {
        {100, 100, true},   {1900, 100, true},   {3100, 500, true}, {-1100, 100, true},
        {3250, 100, false}, {-1190, 100, false}, {100, 1079, true}, {100, 1100, false},
        {100, -40, false},  {2000, 1050, false},
    };
    for (const Case& c : cases) {
        WindowState state = kProject;
        state.x = c.x;
        state.y = c.y;
        EXPECT_EQ(position_is_on_screen(state, monitors), c.on_screen) << c.x << "," << c.y;
    }
    // With no monitors known, no position counts as visible.
    EXPECT_FALSE(position_is_on_screen(kProject, {}));
}

}  // namespace
}  // namespace vd
