/*
 * Checks how program arguments decide which window opens, both at first start and when a later
 * launch is handed over. FakeApp logs each request as text and its folders list says which
 * projects open, so a log shows the choice and any fallback in order. A lone deep link goes to the
 * link handler; otherwise the folder rule applies. The first start returns a failure to its
 * caller, while a second launch drops it.
 */
#include "main/startup_args.hpp"

#include <gtest/gtest.h>

#include "startup/fake_app.hpp"

namespace vd {
namespace {

using Args = std::vector<std::string>;
using Log = std::vector<std::string>;

TEST(FolderArgument, FirstArgumentThatIsEmptyOrNoOption) {
    struct Case {
        Args args;
        std::optional<std::string> folder;
    };
    // The program name is skipped, and so is anything that starts with a dash. "--" does not end
    // the options, so "-dash-folder" after it is still passed over. An empty argument counts as a
    // folder and differs from having none.
    const Case cases[] = {
        {{"vd"}, std::nullopt},
        {{}, std::nullopt},
        {{"vd", "/home/a/docs"}, "/home/a/docs"},
        {{"vd", "--verbose", "/home/a/docs", "/other"}, "/home/a/docs"},
        {{"vd", "--", "-dash-folder"}, std::nullopt},
        {{"vd", "-", "--x"}, std::nullopt},
        {{"vd", "-x", ""}, ""},
        {{"vd", " spaced "}, " spaced "},
        {{"vd", "relative/dir"}, "relative/dir"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pick_folder_argument(c.args), c.folder) << ::testing::PrintToString(c.args);
}

TEST(FirstWindow, FolderArgumentOrPicker) {
    DeepLinkFacility links;
    test::FakeApp app;
    app.folders = {"/home/a/docs"};
    EXPECT_TRUE(open_first_window(app, links, {"vd", "-x", "/home/a/docs"}).ok());
    EXPECT_EQ(app.log, Log{"open_project /home/a/docs"});

    test::FakeApp bare;
    EXPECT_TRUE(open_first_window(bare, links, {"vd", "--"}).ok());
    EXPECT_EQ(bare.log, Log{"open_picker"});
}

TEST(FirstWindow, ADeepLinkGoesToTheLinkHandlerNotToTheFolderRule) {
    DeepLinkFacility links;
    test::FakeApp app;
    app.folders = {"/home/a/caf\u00e9"};
    EXPECT_TRUE(
        open_first_window(app, links, {"vd", "verdalune://open?path=/home/a/caf%C3%A9"}).ok());
    // The bytes %C3%A9 are decoded to one letter before the project opens, while links.current()
    // below keeps the link as it was received.
    EXPECT_EQ(app.log, Log{"open_project /home/a/caf\u00e9"});
    EXPECT_EQ(links.current(), "verdalune://open?path=/home/a/caf%C3%A9");

    test::FakeApp repo;
    EXPECT_TRUE(open_first_window(repo, links, {"vd", "verdalune://open?repo=acme"}).ok());
    // The picker comes first in the log, so a window has been requested by the time the event is
    // raised.
    EXPECT_EQ(repo.log, (Log{"open_picker", "app_event deep-link:open-repo \"acme\""}));
}

TEST(FirstWindow, WhenNothingOpensThePickerDoesAndItsFailureFailsStartUp) {
    DeepLinkFacility links;
    test::FakeApp app;
    // A folder that does not open is no start-up failure as long as the picker does.
    EXPECT_TRUE(open_first_window(app, links, {"vd", "/missing"}).ok());
    EXPECT_EQ(app.log, (Log{"open_project /missing", "open_picker"}));

    test::FakeApp link;
    EXPECT_TRUE(open_first_window(link, links, {"vd", "verdalune://open?path=/missing"}).ok());
    EXPECT_EQ(link.log, (Log{"open_project /missing", "open_picker"}));

    test::FakeApp broken;
    // The picker is the last resort, so its failure has nothing to fall back on and is returned.
    broken.picker_fails = true;
    auto status = open_first_window(broken, links, {"vd"});
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "create picker window: no display");
}

TEST(SecondLaunch, OpensOrRaisesByTheSameRulesAndDropsFailures) {
    struct Case {
        Args args;
        std::string working_folder;
        Log log;
    };
    // A relative folder is joined to the working folder without being tidied: "/work/tree" and "."
    // give "/work/tree/.". An empty argument or an empty working folder leaves the argument as it
    // is.
    const Case cases[] = {
        {{"vd"}, "/w", {"open_picker"}},
        {{"vd", "/abs"}, "/w", {"open_project /abs"}},
        {{"vd", "--x", "rel/docs"}, "/work/tree", {"open_project /work/tree/rel/docs"}},
        {{"vd", "."}, "/work/tree", {"open_project /work/tree/."}},
        {{"vd", ""}, "/w", {"open_project "}},
        {{"vd", "rel"}, "", {"open_project rel"}},
        // A link is handled once, as a link; its text is not tried as a folder as well.
        {{"vd", "verdalune://open?path=/p"}, "/w", {"open_project /p"}},
        {{"vd", "verdalune://open"}, "/w", {"open_picker"}},
        // Two arguments are no link: the first is the folder argument.
        {{"vd", "verdalune://open?path=/p", "x"},
         "/w",
         {"open_project /w/verdalune://open?path=/p"}},
    };
    for (const Case& c : cases) {
        test::FakeApp app;
        DeepLinkFacility links;
        // With no folders listed and a failing picker, neither kind of window opens here. The logs
        // also show that a project that fails is not followed by the picker, unlike at first
        // start.
        app.picker_fails = true;
        on_second_launch(app, links, c.args, c.working_folder);
        EXPECT_EQ(app.log, c.log) << ::testing::PrintToString(c.args);
    }
}

}  // namespace
}  // namespace vd
