/*
 * Checks that temporary files left by an interrupted save are recognised by name, removed from the
 * docs and kept out of git, while a save still under way keeps its file. Two things decide a
 * file's fate: its name must follow the program's own pattern, and it must not be registered
 * through a LiveTemporaryFile. The tests reach this through the commit, add, stash and watch
 * commands, then look at both the disk and what git recorded.
 */
#include <fnmatch.h>

#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "common/temp_files.hpp"
#include "fs_commands/watch_registry.hpp"
#include "git_test_helpers.hpp"
#include "support/commands.hpp"
#include "support/git_env.hpp"
#include "support/git_fixture.hpp"

namespace vd {
namespace {

using test::call;
using test::git;
using test::write_file;

TEST(TemporaryNames, OnlyOurOwnNamingCounts) {
    struct Case {
        const char* name;
        bool ours;
    };
    // Ours means a leading dot, a file name, a dot, exactly 16 lower-case hex digits and .tmp. The
    // false cases each break a part of that, so a user's hidden or .tmp file is left alone.
    const Case cases[] = {
        {".01-guide.md.0123456789abcdef.tmp", true},
        {".recent.json.fedcba9876543210.tmp", true},
        {"01-guide.md.0123456789abcdef.tmp", false},   // not hidden
        {".01-guide.md.0123456789ABCDEF.tmp", false},  // upper-case digits
        {".01-guide.md.0123456789abcde.tmp", false},   // 15 digits
        {".0123456789abcdef.tmp", false},              // no file name
        {".notes.tmp", false},
        {"draft.tmp", false},
    };
    // git keeps our temporary files out of staging by the glob: it must agree with the naming.
    const std::string glob = our_temporary_name_glob();
    for (const Case& c : cases) {
        EXPECT_EQ(is_our_temporary_name(c.name), c.ours) << c.name;
        // fnmatch returns 0 for a match, hence the comparison before checking against ours.
        EXPECT_EQ(::fnmatch(glob.c_str(), c.name, 0) == 0, c.ours) << c.name;
    }
    // Ties the recogniser to the generator: if one changes its format alone, this fails.
    EXPECT_TRUE(is_our_temporary_name(temporary_sibling_name("index.md", 42)));
}

// A save killed between writing its temporary file and renaming it left the file in the docs;
// git_status then listed it and git_commit put it into the user's history.
class StaleTemporaries : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
    // Members are initialised in the order they are declared: docs needs remotes, and the two
    // paths below need docs, so this order must stay.
    test::GitRemotes remotes;
    std::string docs = remotes.mine + "/.project/docs";
    std::string stale = docs + "/sub/.01-page.md.00000000deadbeef.tmp";
    std::string lookalike = docs + "/.notes.tmp";

    void SetUp() override {
        write_file(stale, "half a page");
        write_file(lookalike, "the user's own file");
        write_file(docs + "/index.md", "changed\n");
    }
};

TEST_F(StaleTemporaries, CommitRemovesThemAndNeverStagesOne) {
    auto committed = call("git_commit", Json{{"projectRoot", remotes.mine}, {"message", "Save"}});
    ASSERT_TRUE(committed) << committed.error().text;
    // An empty --format leaves out the commit's header, so the output is just the names of the
    // files it touched.
    const std::string files = git(remotes.mine, {"show", "--name-only", "--format=", "HEAD"});
    EXPECT_EQ(files.find("deadbeef"), std::string::npos) << files;
    EXPECT_FALSE(path_exists(stale));
    EXPECT_TRUE(path_exists(lookalike));  // not of our naming: the user's
}

TEST_F(StaleTemporaries, OneAnOlderVersionCommittedLeavesTheHistoryWithTheNextCommit) {
    // Commits the path that SetUp already wrote, so the file is now tracked. Removing it from disk
    // before staging then turns into a deletion in the next commit, the D line expected below.
    remotes.commit_file(remotes.mine, ".project/docs/sub/.01-page.md.00000000deadbeef.tmp",
                        "half a page", "committed by an older version");
    auto committed = call("git_commit", Json{{"projectRoot", remotes.mine}, {"message", "Save"}});
    ASSERT_TRUE(committed) << committed.error().text;
    EXPECT_EQ(git(remotes.mine, {"show", "--name-status", "--format=", "HEAD"}),
              "A\t.project/docs/.notes.tmp\nM\t.project/docs/index.md\n"
              "D\t.project/docs/sub/.01-page.md.00000000deadbeef.tmp\n");
}

TEST_F(StaleTemporaries, AddSkipsThemEvenWhenNamed) {
    // The file is the only path given, yet the call succeeds and the index stays empty: a skipped
    // name is not an error.
    auto added = call("git_add", Json{{"projectRoot", remotes.mine},
                                      {"paths", Json::array({".project/docs/sub/.01-page.md."
                                                             "00000000deadbeef.tmp"})}});
    ASSERT_TRUE(added) << added.error().text;
    EXPECT_EQ(git(remotes.mine, {"diff", "--cached", "--name-only"}), "");
}

TEST_F(StaleTemporaries, OpeningTheProjectRemovesThemButNotAWriteInProgress) {
    create_watcher_registry();
    const std::string writing = docs + "/.index.md.1111111111111111.tmp";
    write_file(writing, "being written");
    {
        // The two hidden files have names of the same pattern, so this registration is what
        // separates the write in progress from the stale file. It must outlive the watch_project
        // call.
        LiveTemporaryFile live(writing);
        auto watched = call("watch_project", Json{{"projectRoot", remotes.mine}});
        ASSERT_TRUE(watched) << watched.error().text;
        EXPECT_FALSE(path_exists(stale));
        EXPECT_TRUE(path_exists(writing));
        EXPECT_TRUE(path_exists(lookalike));
    }
    (void)call("unwatch_project", Json{{"projectRoot", remotes.mine}});
}

// A save on the page queue may be writing its temporary file while git stages on the git queue:
// git must neither take that file in nor, when stashing, remove it under the save.
TEST(WriteInProgress, IsNeverStagedNorStashed) {
    struct Case {
        const char* command;
        const char* args;                  // besides projectRoot
        std::vector<std::string> listing;  // what git took in
    };
    // The stash runs twice because an empty path list means the whole working tree, while a named
    // folder limits it. Its listing needs --include-untracked, or new.md, which git does not track
    // yet, would be missing.
    const Case cases[] = {
        {"git_commit", R"({"message":"Save"})", {"show", "--name-only", "--format=", "HEAD"}},
        {"git_add", R"({"paths":[".project/docs"]})", {"diff", "--cached", "--name-only"}},
        {"git_stash_push",
         R"({"paths":[],"message":"held"})",
         {"stash", "show", "--include-untracked", "--name-only"}},
        {"git_stash_push",
         R"({"paths":[".project/docs"],"message":"held"})",
         {"stash", "show", "--include-untracked", "--name-only"}},
    };
    test::HermeticGit git_env;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.args);
        // Made anew in each round, so what one command commits or stashes cannot show up in the
        // next one's listing.
        test::GitRemotes remotes;
        const std::string docs = remotes.mine + "/.project/docs";
        write_file(docs + "/index.md", "changed\n");
        write_file(docs + "/new.md", "new\n");
        const std::string writing = docs + "/sub/.02-page.md.1111111111111111.tmp";
        // Registered before the file is written, so it never exists on disk without being marked
        // as live.
        LiveTemporaryFile live(writing);
        write_file(writing, "being written");

        Json args = test::json(c.args);
        args["projectRoot"] = remotes.mine;
        auto answer = call(c.command, args);
        ASSERT_TRUE(answer) << answer.error().text;
        EXPECT_EQ(git(remotes.mine, c.listing), ".project/docs/index.md\n.project/docs/new.md\n");
        // Stashing untracked files also deletes them from the working tree, so the listing alone
        // would not prove that the save kept its file.
        EXPECT_EQ(test::read_file(writing), "being written");
    }
}

}  // namespace
}  // namespace vd
