/*
 * Runs TreeWatcher against real folders and checks which changes it reports, of what kind and
 * under which path. The fixture builds a small docs tree, start() connects a watcher to the
 * Recorder, and the tests change the disk and poll the Recorder until the expected change arrives.
 * Handler calls come from the watcher's thread, so the Recorder guards its state with one mutex
 * and can also block that thread to create races on purpose. Several tests prove that something
 * was not reported by first waiting for a sentinel folder made later.
 */
#include "platform/tree_watcher.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "watch/waiting.hpp"

namespace vd {
namespace {

namespace fs = std::filesystem;
using test::make_dirs;
using test::read_file;
using test::TempDir;
using test::wait_until;
using test::write_file;

// Keeps what the watcher reported; can hold the watcher's thread inside the handler.
class Recorder {
  public:
    // The handler captures a bare pointer to this Recorder, which must therefore outlive each
    // watcher it is given to.
    TreeWatchHandler handler() {
        return [this](const TreeWatchEvent& event) { record(event); };
    }

    // Returns a copy taken under the lock, so a test can walk it while the watcher's thread keeps
    // adding.
    std::vector<TreeChange> changes() const {
        std::lock_guard lock(mutex_);
        return changes_;
    }
    bool has(TreeChangeKind kind, const std::string& path) const {
        std::lock_guard lock(mutex_);
        for (const TreeChange& change : changes_) {
            if (change.kind == kind && change.path == path)
                return true;
        }
        return false;
    }
    bool has_path(const std::string& path) const {
        std::lock_guard lock(mutex_);
        for (const TreeChange& change : changes_) {
            if (change.path == path)
                return true;
        }
        return false;
    }
    size_t count(TreeChangeKind kind) const {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const TreeChange& change : changes_)
            n += change.kind == kind;
        return n;
    }
    // The mutex is taken afresh for each poll and is free in between, which lets record() add the
    // change being waited for.
    bool waits_for(TreeChangeKind kind, const std::string& path) const {
        return wait_until([&] { return has(kind, path); });
    }
    // Drops only what is recorded so far; a notification still under way lands in the emptied
    // list.
    void clear() {
        std::lock_guard lock(mutex_);
        changes_.clear();
    }
    // Takes effect at the next call of the handler, so call it before the change whose
    // notification should block.
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            // The flag changes under the mutex, so the blocked thread cannot miss it between
            // testing its condition and going to sleep. The notification follows after unlocking,
            // so that the woken thread can take the mutex at once.
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    // True means that the watcher's thread is blocked inside record() and handles nothing further
    // until release().
    bool handler_is_held() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

  private:
    // Runs on the watcher's thread. While held, the wait gives up the mutex, so the test can still
    // query and release the Recorder. The event is stored only after the wait and is thus not
    // visible while the handler is held.
    void record(const TreeWatchEvent& event) {
        std::unique_lock lock(mutex_);
        waiting_ = held_;
        released_.wait(lock, [&] { return !held_; });
        waiting_ = false;
        // The event may carry an error instead of a change; get_if then gives null and nothing is
        // stored.
        if (const auto* change = std::get_if<TreeChange>(&event))
            changes_.push_back(*change);
    }

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool waiting_ = false;
    std::vector<TreeChange> changes_;
};

class TreeWatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        make_dirs(docs);
        write_file(docs + "/index.md", "# Home\n");
    }

    // Gives the caller the watcher, so as a local of the test it is destroyed before the fixture's
    // members. A failed create() returns null; a failed watch() is recorded as a test failure but
    // still returns the watcher.
    std::unique_ptr<TreeWatcher> start(const std::string& root) {
        auto watcher = TreeWatcher::create(recorder.handler());
        EXPECT_TRUE(watcher.ok());
        if (!watcher)
            return nullptr;
        auto started = (*watcher)->watch(root);
        EXPECT_TRUE(started.ok()) << (started ? "" : started.error().text);
        return std::move(watcher).value();
    }

    // Notifications of one watcher arrive in order: once the sentinel folder made last is
    // reported, everything done before it has been reported too.
    void settle(const std::string& sentinel) {
        // The sentinel must be a new folder below the watched root, spelled as the watcher reports
        // it; making a folder that exists would notify nothing.
        make_dirs(sentinel);
        ASSERT_TRUE(recorder.waits_for(TreeChangeKind::Create, sentinel));
    }

    TempDir tmp;
    const std::string docs = tmp / "project/.project/docs";
    Recorder recorder;  // declared before any watcher, so it outlives them
};

TEST_F(TreeWatcherTest, PagesInNewFoldersAreReportedEvenWhenMadeBeforeTheFolderIsWatched) {
    auto watcher = start(docs);
    // Made in one go: the page usually exists before the watcher has seen its folder.
    make_dirs(docs + "/guide/deep/deeper");
    write_file(docs + "/guide/deep/deeper/page.md", "text");
    // An inotify watch covers one folder, not its subtree. The page can thus be reported only if
    // the watcher looks into new folders for entries made before their watch was in place.
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Create, docs + "/guide"));
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Create, docs + "/guide/deep/deeper/page.md"));

    // The deepest folder has its own watch now.
    recorder.clear();
    write_file(docs + "/guide/deep/deeper/page.md", "changed");
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Modify, docs + "/guide/deep/deeper/page.md"));
}

TEST_F(TreeWatcherTest, ReadingAndListingReportNothing) {
    make_dirs(docs + "/guide");
    write_file(docs + "/guide/01-a.md", "a");
    auto watcher = start(docs);

    EXPECT_EQ(read_file(docs + "/index.md"), "# Home\n");
    EXPECT_EQ(read_file(docs + "/guide/01-a.md"), "a");
    for (const auto& entry : fs::recursive_directory_iterator(docs))
        (void)entry.is_directory();
    struct stat st {};
    ::stat((docs + "/index.md").c_str(), &st);

    settle(docs + "/sentinel");
    const auto changes = recorder.changes();
    // Exactly one change, the sentinel itself: opening, reading, listing and stat must all have
    // stayed silent.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].path, docs + "/sentinel");
}

TEST_F(TreeWatcherTest, ChangesAreReportedWithTheirKind) {
    make_dirs(docs + "/guide");
    write_file(docs + "/guide/01-a.md", "a");
    write_file(docs + "/old.md", "x");
    auto watcher = start(docs);

    write_file(docs + "/index.md", "# Changed\n");
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Modify, docs + "/index.md"));
    fs::rename(docs + "/old.md", docs + "/new.md");
    // A rename counts as a modification of both names, not as a removal and a creation.
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Modify, docs + "/old.md"));
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Modify, docs + "/new.md"));
    fs::remove(docs + "/new.md");
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Remove, docs + "/new.md"));
    fs::permissions(docs + "/guide/01-a.md", fs::perms::owner_read);
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Modify, docs + "/guide/01-a.md"));
    // The page left read-only above can still be deleted, since deleting needs write permission on
    // the folder and not on the file.
    fs::remove_all(docs + "/guide");
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Remove, docs + "/guide"));
}

TEST_F(TreeWatcherTest, RenamedFolderIsWatchedUnderItsNewName) {
    make_dirs(docs + "/guide/sub");
    auto watcher = start(docs);

    fs::rename(docs + "/guide", docs + "/manual");
    // Waiting here makes sure the rename has been handled before the page is written. The watch on
    // sub was set under guide/sub, so its stored path has to change along with the parent's.
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Modify, docs + "/manual"));
    write_file(docs + "/manual/sub/page.md", "");
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Create, docs + "/manual/sub/page.md"));
    EXPECT_FALSE(recorder.has_path(docs + "/guide/sub/page.md"));
}

TEST_F(TreeWatcherTest, FolderMovedOutIsNoLongerWatchedAndFolderMovedInIs) {
    make_dirs(docs + "/leaving/sub");
    make_dirs(tmp / "outside/arriving/sub");
    write_file(tmp / "outside/arriving/sub/old.md", "");
    auto watcher = start(docs);

    fs::rename(docs + "/leaving", tmp / "gone");
    fs::rename(tmp / "outside/arriving", docs + "/arriving");
    // The move out was done first, so by the time the move in is reported the watcher has dealt
    // with both.
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Modify, docs + "/arriving"));
    write_file(tmp / "gone/sub/page.md", "");
    write_file(docs + "/arriving/sub/page.md", "");
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Create, docs + "/arriving/sub/page.md"));

    settle(docs + "/sentinel");
    // A watch left on the departed folder would report the write to gone/sub under this old path.
    EXPECT_FALSE(recorder.has_path(docs + "/leaving/sub/page.md"));
    // Entries that came with a moved-in folder existed before; only the move is reported.
    EXPECT_FALSE(recorder.has_path(docs + "/arriving/sub/old.md"));
}

TEST_F(TreeWatcherTest, LinksBelowTheRootAreNotFollowedButALinkedRootIs) {
    make_dirs(tmp / "elsewhere");
    test::make_symlink(tmp / "elsewhere", docs + "/linked");
    test::make_symlink(docs, tmp / "docs-link");
    auto watcher = start(tmp / "docs-link");

    write_file(tmp / "elsewhere/page.md", "");
    write_file(docs + "/index.md", "changed");
    // Changes are reported below the root as it was given, through the link, not below the folder
    // it resolves to.
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Modify, tmp / "docs-link/index.md"));
    settle(tmp / "docs-link/sentinel");
    EXPECT_FALSE(recorder.has_path(tmp / "docs-link/linked/page.md"));
}

TEST_F(TreeWatcherTest, KnowsWhenItsRootIsGone) {
    auto watcher = start(docs);
    EXPECT_TRUE(watcher->watches(docs));
    // Only the root itself counts as watched, not a folder above it.
    EXPECT_FALSE(watcher->watches(tmp / "project"));

    fs::remove_all(docs);
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Remove, docs));
    EXPECT_FALSE(watcher->watches(docs));
    make_dirs(docs);
    // A new folder at the same path is a different folder to the system, so the old watch does not
    // cover it and the caller has to watch again.
    EXPECT_FALSE(watcher->watches(docs));
}

TEST_F(TreeWatcherTest, ReplacedRootIsSeenEvenBeforeItsRemovalIsHandled) {
    recorder.hold();
    auto watcher = start(docs);
    write_file(docs + "/index.md", "changed");
    ASSERT_TRUE(wait_until([&] { return recorder.handler_is_held(); }));
    // The thread is stuck in the handler, so it cannot have seen the removal yet.
    fs::remove_all(docs);
    make_dirs(docs);
    // The removal is still unhandled, so watches() must compare with what is on disk now; a flag
    // set by the notification would still say true.
    EXPECT_FALSE(watcher->watches(docs));
    // The watcher is destroyed right after this. A destructor that waits for its thread would hang
    // if the handler were still held.
    recorder.release();
}

TEST_F(TreeWatcherTest, MovedAwayRootIsLost) {
    auto watcher = start(docs);
    fs::rename(docs, tmp / "project/.project/old-docs");
    // The root's own move is reported as a modification of its old path, and the watch does not
    // follow it to the new one.
    EXPECT_TRUE(recorder.waits_for(TreeChangeKind::Modify, docs));
    EXPECT_FALSE(watcher->watches(docs));
    EXPECT_FALSE(watcher->watches(tmp / "project/.project/old-docs"));
}

TEST_F(TreeWatcherTest, OverflowIsReportedOnceAndFoldersMadeMeanwhileGetWatched) {
    std::ifstream limit_file("/proc/sys/fs/inotify/max_queued_events");
    long limit = 0;
    // The cap bounds the loop below at 1,008,192 writes.
    if (!(limit_file >> limit) || limit <= 0 || limit > 1'000'000)
        GTEST_SKIP() << "cannot read the inotify queue limit";

    write_file(docs + "/a.md", "");
    write_file(docs + "/b.md", "");
    recorder.hold();
    auto watcher = start(docs);
    // Opened once and kept open, so each step of the loop is a single write with no opening or
    // closing in between.
    const int a = ::open((docs + "/a.md").c_str(), O_WRONLY | O_CLOEXEC);
    const int b = ::open((docs + "/b.md").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // This change blocks the handler, so nobody drains the queue while it fills. It goes to a, and
    // the loop starts with b at i = 0, so the alternation holds from the first step.
    ASSERT_EQ(::write(a, "x", 1), 1);
    ASSERT_TRUE(wait_until([&] { return recorder.handler_is_held(); }));
    // Alternating files, so the kernel cannot merge neighbouring notifications; a few thousand
    // beyond the limit cover what the thread had already read into its buffer.
    for (long i = 0; i < limit + 8192; ++i)
        ASSERT_EQ(::write(i % 2 ? a : b, "x", 1), 1);
    ::close(a);
    ::close(b);
    // The queue is full by now and the kernel drops this folder's notification. Only a look at the
    // tree after the overflow can find it.
    make_dirs(docs + "/made-while-overflowing");
    recorder.release();

    ASSERT_TRUE(wait_until([&] { return recorder.count(TreeChangeKind::Rescan) > 0; }));
    write_file(docs + "/made-while-overflowing/page.md", "");
    EXPECT_TRUE(
        recorder.waits_for(TreeChangeKind::Create, docs + "/made-while-overflowing/page.md"));
    // However many notifications were lost, they amount to one rescan.
    EXPECT_EQ(recorder.count(TreeChangeKind::Rescan), 1u);
}

TEST_F(TreeWatcherTest, NothingIsReportedAfterTheWatcherIsDropped) {
    auto watcher = start(docs);
    write_file(docs + "/index.md", "changed");
    ASSERT_TRUE(recorder.waits_for(TreeChangeKind::Modify, docs + "/index.md"));
    // The destructor must wake the idle thread itself, not wait for the next change. It runs on
    // a helper thread so that a destructor that waits forever fails the test instead of hanging.
    struct Dropping {
        std::unique_ptr<TreeWatcher> watcher;
        std::atomic<bool> done{false};
    };
    // Shared with the detached thread, so the state stays alive even if the test gives up after
    // five seconds while the destructor is still running.
    auto dropping = std::make_shared<Dropping>();
    dropping->watcher = std::move(watcher);
    std::thread([dropping] {
        dropping->watcher.reset();
        dropping->done = true;
    }).detach();
    ASSERT_TRUE(wait_until([&] { return dropping->done.load(); }, std::chrono::seconds(5)));
    recorder.clear();
    write_file(docs + "/index.md", "changed again");
    make_dirs(docs + "/new");
    // Checked without waiting: once the destructor has returned, no handler call may follow.
    EXPECT_TRUE(recorder.changes().empty());
}

// Creating the watcher succeeds in both cases; the error comes from watch(), which needs an
// existing folder as its root. Each case has a watcher of its own, so no failure carries over to
// the next.
TEST(TreeWatcherErrors, FolderThatCannotBeWatchedFailsWithTheSystemsText) {
    TempDir tmp;
    write_file(tmp / "file.md", "");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {tmp / "missing", "No such file or directory (os error 2)"},
        {tmp / "file.md", "Not a directory (os error 20)"},
    };
    for (const auto& [path, text] : cases) {
        auto watcher = TreeWatcher::create([](const TreeWatchEvent&) {});
        ASSERT_TRUE(watcher.ok());
        auto started = (*watcher)->watch(path);
        ASSERT_FALSE(started.ok()) << path;
        EXPECT_EQ(started.error().text, text);
    }
}

}  // namespace
}  // namespace vd
