/*
 * Checks on real files that a rename never takes an occupied name, and that a journal of renames
 * can give a path's present place and put everything back. Each test builds its own temporary
 * folder, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "fs_commands/rename_journal.hpp"
#include "support/temp_dir.hpp"

namespace vd {
namespace {

using test::make_dirs;
using test::read_file;
using test::TempDir;
using test::write_file;

TEST(RenameNoReplace, RefusesToReplaceFilesFoldersAndLinks) {
    TempDir tmp;
    write_file(tmp / "a.md", "a");
    write_file(tmp / "b.md", "b");
    make_dirs(tmp / "empty-dir");
    make_dirs(tmp / "other-dir");
    // The target is never created, so a check that follows links would take this name for a free
    // one.
    test::make_symlink(tmp / "nowhere", tmp / "dangling");
    EXPECT_EQ(rename_no_replace(tmp / "a.md", tmp / "b.md").error().code, EEXIST);
    // A plain POSIX rename() lets a folder replace an empty folder, so the empty target is the
    // telling case.
    EXPECT_EQ(rename_no_replace(tmp / "other-dir", tmp / "empty-dir").error().code, EEXIST);
    EXPECT_EQ(rename_no_replace(tmp / "a.md", tmp / "dangling").error().code, EEXIST);
    EXPECT_EQ(read_file(tmp / "b.md"), "b");
    EXPECT_TRUE(rename_no_replace(tmp / "a.md", tmp / "c.md").ok());
    EXPECT_EQ(read_file(tmp / "c.md"), "a");
}

TEST(RenameJournal, FollowsPathsThroughRenamesAndUndoesNewestFirst) {
    TempDir tmp;
    write_file(tmp / "02-b/01-x.md", "x");
    RenameJournal journal;
    ASSERT_TRUE(journal.rename(tmp / "02-b/01-x.md", tmp / "02-b/__t.md").ok());
    ASSERT_TRUE(journal.rename(tmp / "02-b", tmp / "01-b").ok());
    // Both steps apply in order: 02-b/01-x.md became 02-b/__t.md, then 01-b/__t.md. Undo must
    // start with the folder, as 02-b/__t.md exists again only after that.
    EXPECT_EQ(journal.current(tmp / "02-b/01-x.md"), tmp / "01-b/__t.md");
    EXPECT_EQ(journal.current(tmp / "02-bb"), tmp / "02-bb");  // a sibling, not inside
    EXPECT_TRUE(journal.undo().empty());
    EXPECT_EQ(read_file(tmp / "02-b/01-x.md"), "x");
    EXPECT_TRUE(journal.empty());
}

TEST(RenameJournal, UndoReportsWhatItCouldNotRestore) {
    TempDir tmp;
    write_file(tmp / "01-a.md", "a");
    RenameJournal journal;
    ASSERT_TRUE(journal.rename(tmp / "01-a.md", tmp / "02-a.md").ok());
    write_file(tmp / "01-a.md", "newcomer");  // someone took the old name meanwhile
    const auto failures = journal.undo();
    ASSERT_EQ(failures.size(), 1u);
    // An entry that cannot go back stays under its latest name, so `now` still finds the page.
    EXPECT_EQ(failures[0].now, tmp / "02-a.md");
    EXPECT_EQ(failures[0].was, tmp / "01-a.md");
    EXPECT_EQ(failures[0].error.code, EEXIST);
    EXPECT_EQ(read_file(tmp / "01-a.md"), "newcomer");
    EXPECT_EQ(read_file(tmp / "02-a.md"), "a");
}

}  // namespace
}  // namespace vd
