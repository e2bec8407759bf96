/*
 * Tests the commands that start and stop watching a project's docs folder, and the docs:changed
 * events they raise. The fixture creates the registry and a project on disk, sends commands by
 * name through call(), and hands the watch its own sink, where the events from the watcher are
 * counted. Since they arrive from another thread, tests wait for a minimum count and, where
 * nothing else may have been raised, make a sentinel folder and expect exactly one. The last two
 * tests call the functions behind the commands directly, without a running watcher.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "fs_commands/watch_registry.hpp"
#include "support/commands.hpp"
#include "support/temp_dir.hpp"
#include "watch/waiting.hpp"

namespace vd {
namespace {

namespace fs = std::filesystem;
using test::call;
using test::make_dirs;
using test::read_file;
using test::RecordingSink;
using test::TempDir;
using test::wait_until;
using test::write_file;

class WatchCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        create_watcher_registry();
        make_dirs(tmp / "project/.git");
        make_dirs(docs);
        write_file(docs + "/index.md", "# Home\n");
    }
    void TearDown() override {
        // The sink dies with the test; no watcher may be left raising into it.
        (void)call("unwatch_project", Json{{"projectRoot", root}});
        // Fails a test that leaves a watcher registered under some other text.
        EXPECT_EQ(watcher_registry()->size(), 0u);
    }

    Result<Json> watch() { return call("watch_project", Json{{"projectRoot", root}}, &sink); }
    Result<Json> unwatch() { return call("unwatch_project", Json{{"projectRoot", root}}, &sink); }
    size_t changes() const { return sink.count("docs:changed"); }
    // A lower bound, because one action can raise several events: a new folder with a page in it
    // may raise one for the folder and more for the page. Tests that need an exact number compare
    // changes() afterwards.
    bool waits_for_changes(size_t n) const {
        return wait_until([&] { return changes() >= n; });
    }

    TempDir tmp;
    // Not canonical on purpose: the payload carries the text exactly as the page sent it.
    const std::string root = tmp.path() + "//project/.";
    // Built from the plain path, so files are changed under another spelling than the one in root.
    const std::string docs = tmp / "project/.project/docs";
    RecordingSink sink;
};

TEST_F(WatchCommands, PageInANewSubfolderRaisesDocsChangedNamingTheRootAsSent) {
    ASSERT_EQ(to_json_text(*watch()), "null");
    make_dirs(docs + "/guide");
    write_file(docs + "/guide/01-intro.md", "# Intro\n");
    ASSERT_TRUE(waits_for_changes(1));
    for (const auto& [name, payload] : sink.events()) {
        EXPECT_EQ(name, "docs:changed");
        // Compares the whole payload as text, so an extra field would fail as well as a normalised
        // root.
        EXPECT_EQ(to_json_text(payload), to_json_text(Json{{"projectRoot", root}}));
    }
}

TEST_F(WatchCommands, ReadingRaisesNothing) {
    ASSERT_TRUE(watch().ok());
    EXPECT_EQ(read_file(docs + "/index.md"), "# Home\n");
    for (const auto& entry : fs::directory_iterator(docs))
        (void)entry.path();
    // A new empty folder is exactly one notification, and notifications arrive in order: once it
    // is counted, anything the reads had raised would have been counted before it.
    make_dirs(docs + "/sentinel");
    ASSERT_TRUE(waits_for_changes(1));
    EXPECT_EQ(changes(), 1u);
}

TEST_F(WatchCommands, PageCommandsRaiseForWritesOnly) {
    make_dirs(docs + "/guide");
    write_file(docs + "/guide/01-a.md", "# A\n");
    ASSERT_TRUE(watch().ok());
    // The page commands are called without the fixture's sink, so what is counted here comes
    // through the watcher that watch() started.
    auto listed = call("list_docs", Json{{"projectRoot", root}});
    ASSERT_TRUE(listed.ok()) << listed.error().text;
    auto read = call("read_doc", Json{{"projectRoot", root}, {"relPath", "guide/01-a.md"}});
    ASSERT_TRUE(read.ok()) << read.error().text;
    make_dirs(docs + "/sentinel");
    ASSERT_TRUE(waits_for_changes(1));
    EXPECT_EQ(changes(), 1u);

    // The sentinel's event has been counted by now, so the next one belongs to the write.
    sink.clear();
    auto written = call(
        "write_doc",
        Json{{"projectRoot", root}, {"relPath", "guide/01-a.md"}, {"content", "# A, saved\n"}});
    ASSERT_TRUE(written.ok()) << written.error().text;
    ASSERT_TRUE(waits_for_changes(1));
    EXPECT_EQ(sink.events().front().second["projectRoot"], root);
}

TEST_F(WatchCommands, RenameRaises) {
    write_file(docs + "/01-a.md", "a");
    ASSERT_TRUE(watch().ok());
    fs::rename(docs + "/01-a.md", docs + "/02-a.md");
    EXPECT_TRUE(waits_for_changes(1));
}

TEST_F(WatchCommands, UnwatchStopsEvents) {
    ASSERT_TRUE(watch().ok());
    ASSERT_EQ(to_json_text(*unwatch()), "null");
    write_file(docs + "/index.md", "changed");
    fs::rename(docs + "/index.md", docs + "/moved.md");
    make_dirs(docs + "/folder");
    // A fresh watcher reports only its sentinel; a watcher left running by unwatch would have
    // raised for the changes above as well.
    ASSERT_TRUE(watch().ok());
    make_dirs(docs + "/sentinel");
    ASSERT_TRUE(waits_for_changes(1));
    EXPECT_EQ(changes(), 1u);
}

// Watching the same root text twice must not add a watcher. Two watchers would raise twice for
// each folder, giving four events instead of two.
TEST_F(WatchCommands, SecondWatchOfTheSameTextKeepsTheOneWatcher) {
    ASSERT_TRUE(watch().ok());
    ASSERT_EQ(to_json_text(*watch()), "null");
    EXPECT_EQ(watcher_registry()->size(), 1u);
    make_dirs(docs + "/one");
    make_dirs(docs + "/two");
    ASSERT_TRUE(waits_for_changes(2));
    EXPECT_EQ(changes(), 2u);
    // Two windows of the project, one leaves it: the watching ends for both.
    ASSERT_TRUE(unwatch().ok());
    EXPECT_EQ(watcher_registry()->size(), 0u);
}

TEST_F(WatchCommands, RootRemovedAndMadeAgainIsWatchedAfresh) {
    ASSERT_TRUE(watch().ok());
    fs::remove_all(tmp / "project/.project");
    make_dirs(docs);
    // Nothing waits for the removal to be handled, so watch() has to notice by itself that the
    // registered watcher has lost its folder. Treating the root as already watched would leave the
    // new folder unobserved.
    ASSERT_TRUE(watch().ok());
    // Clears what the removal may have raised, so that the wait below is for the new write.
    sink.clear();
    write_file(docs + "/index.md", "# Back\n");
    EXPECT_TRUE(waits_for_changes(1));
    // The new watcher takes the place of the lost one under the same root.
    EXPECT_EQ(watcher_registry()->size(), 1u);
}

TEST_F(WatchCommands, RootRemovedThenWatchedFailsAndDropsTheDeadWatcher) {
    ASSERT_TRUE(watch().ok());
    fs::remove_all(docs);
    auto again = watch();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().text, "no .project/docs/ to watch");
    // The failing call must still remove the dead entry; TearDown's unwatch has not run yet.
    EXPECT_EQ(watcher_registry()->size(), 0u);
}

TEST_F(WatchCommands, ProjectWithoutDocsCanBeWatchedOnceInitialised) {
    fs::remove_all(tmp / "project/.project");
    auto refused = watch();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "no .project/docs/ to watch");
    // Creates the missing docs folder. The refused attempt before it must leave nothing behind
    // that blocks the next watch.
    ASSERT_TRUE(call("init_docs", Json{{"projectRoot", root}}).ok());
    EXPECT_TRUE(watch().ok());
}

TEST_F(WatchCommands, UnwatchOfARootNotWatchedIsNull) {
    auto outcome = call("unwatch_project", Json{{"projectRoot", tmp / "never"}});
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome->is_null());
}

// A null registry stands for the time before create_watcher_registry() has run. The folder /any
// need not exist: the expected text is the one about the registry, not the one about missing docs.
TEST(WatchBeforeStartUp, CommandsRefuseWithoutTheRegistry) {
    RecordingSink sink;
    auto watched = watch_project(nullptr, "/any", sink);
    ASSERT_FALSE(watched.ok());
    EXPECT_EQ(watched.error().text, "watcher not initialized");
    auto unwatched = unwatch_project(nullptr, "/any");
    ASSERT_FALSE(unwatched.ok());
    EXPECT_EQ(unwatched.error().text, "watcher not initialized");
}

// Feeds events straight to the callback, with no thread involved, so the sink can be checked at
// once. An error raises nothing, while a rescan raises one event even though it names no path,
// since pages may have changed unseen.
TEST(WatchDocsChange, FailuresOfTheRunningWatcherRaiseNothing) {
    RecordingSink sink;
    on_docs_change("/p", sink, TreeWatchEvent(Error{"OS file watch limit reached."}));
    EXPECT_TRUE(sink.events().empty());
    on_docs_change("/p", sink, TreeWatchEvent(TreeChange{TreeChangeKind::Rescan, {}}));
    EXPECT_EQ(sink.count("docs:changed"), 1u);
}

}  // namespace
}  // namespace vd
