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
    for (const Case& c : cases)
        EXPECT_EQ(is_our_temporary_name(c.name), c.ours) << c.name;
    EXPECT_TRUE(is_our_temporary_name(temporary_sibling_name("index.md", 42)));
}

// A save killed between writing its temporary file and renaming it left the file in the docs;
// git_status then listed it and git_commit put it into the user's history.
class StaleTemporaries : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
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
    const std::string files = git(remotes.mine, {"show", "--name-only", "--format=", "HEAD"});
    EXPECT_EQ(files.find("deadbeef"), std::string::npos) << files;
    EXPECT_FALSE(path_exists(stale));
    EXPECT_TRUE(path_exists(lookalike));  // not of our naming: the user's
}

TEST_F(StaleTemporaries, AddSkipsThemEvenWhenNamed) {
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
        LiveTemporaryFile live(writing);
        auto watched = call("watch_project", Json{{"projectRoot", remotes.mine}});
        ASSERT_TRUE(watched) << watched.error().text;
        EXPECT_FALSE(path_exists(stale));
        EXPECT_TRUE(path_exists(writing));
        EXPECT_TRUE(path_exists(lookalike));
    }
    (void)call("unwatch_project", Json{{"projectRoot", remotes.mine}});
}

}  // namespace
}  // namespace vd
