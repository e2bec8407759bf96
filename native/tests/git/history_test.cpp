/*
 * Builds small histories with commit_file and reads them back through git_log and git_last_commit,
 * comparing fields, order and counts. The log helper fills in the project root and reports a
 * failed call, while the test that expects failures uses call directly, since log would count them
 * as errors.
 */
#include <gtest/gtest.h>

#include "support/commands.hpp"
#include "support/git_env.hpp"
#include "support/git_fixture.hpp"

namespace vd {
namespace {

using test::call;
using test::git;

class GitHistory : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
    test::GitRemotes remotes;

    Json log(Json args) {
        args["projectRoot"] = remotes.mine;
        auto answer = call("git_log", args);
        EXPECT_TRUE(answer.ok()) << (answer.ok() ? "" : answer.error().text);
        // After a failure a null value lets the test go on to its own checks instead of reading an
        // answer that is not there.
        return answer.ok() ? *answer : Json();
    }
    std::vector<std::string> subjects(const Json& commits) {
        std::vector<std::string> out;
        for (const Json& commit : commits)
            out.push_back(commit["message"]);
        return out;
    }
};

TEST_F(GitHistory, RecordsNewestFirstWithAllFields) {
    // A tab in the subject shows that fields are not split at tabs; the log format separates them
    // with zero bytes (%x00).
    remotes.commit_file(remotes.mine, ".project/docs/a.md", "a\n", "Subject\twith a tab");
    const Json commits = log(Json::object());
    ASSERT_EQ(commits.size(), 2u);
    const Json& newest = commits[0];
    // git prints the 40-digit hash with a line end, which substr cuts off.
    EXPECT_EQ(newest["sha"], test::git(remotes.mine, {"rev-parse", "HEAD"}).substr(0, 40));
    EXPECT_EQ(newest["short_sha"].get<std::string>().size() >= 7, true);
    EXPECT_EQ(newest["author"], "Test User");
    EXPECT_EQ(newest["message"], "Subject\twith a tab");
    EXPECT_EQ(newest["date"].get<std::string>().size(), 25u);  // 2024-01-02T03:04:05+00:00
    EXPECT_EQ(commits[1]["message"], "start");
    std::vector<std::string> keys;
    for (const auto& [key, value] : newest.items())
        keys.push_back(key);
    // The expected order is not alphabetical, so the JSON type has to keep members in the order
    // they were inserted.
    EXPECT_EQ(keys, (std::vector<std::string>{"sha", "short_sha", "author", "date", "message"}));
}

TEST_F(GitHistory, LimitsAndPagePaths) {
    for (int i = 0; i < 23; ++i)
        remotes.commit_file(remotes.mine, "src/f.c", std::to_string(i),
                            "code " + std::to_string(i));
    remotes.commit_file(remotes.mine, ".project/docs/guide/one.md", "1\n", "guide one");
    remotes.commit_file(remotes.mine, ".project/docs/guide/two.md", "2\n", "guide two");

    // There are 26 commits: 23 of code, 2 of the guide and the fixture's first. Twenty is the
    // default, a null limit counts as absent, and 0 means none, not unlimited.
    EXPECT_EQ(log(Json::object()).size(), 20u);
    EXPECT_EQ(log(Json{{"limit", nullptr}, {"relPath", nullptr}}).size(), 20u);
    EXPECT_EQ(log(Json{{"limit", 0}}).size(), 0u);
    EXPECT_EQ(log(Json{{"limit", 1000}}).size(), 26u);  // asks for 500, there are 26
    EXPECT_EQ(subjects(log(Json{{"relPath", "guide"}})),
              (std::vector<std::string>{"guide two", "guide one"}));
    EXPECT_EQ(subjects(log(Json{{"relPath", "guide/one.md"}})),
              (std::vector<std::string>{"guide one"}));
    // Paths are literal: a pattern names no file.
    EXPECT_EQ(log(Json{{"relPath", "guide/*.md"}}).size(), 0u);
}

TEST_F(GitHistory, LastCommit) {
    remotes.commit_file(remotes.mine, "src/f.c", "x", "code only");
    const Json root = Json{{"projectRoot", remotes.mine}};
    EXPECT_EQ(call("git_last_commit", root).value()["message"], "code only");
    // A page that no commit has touched is not an error: the call succeeds and answers null.
    EXPECT_EQ(call("git_last_commit", Json{{"projectRoot", remotes.mine}, {"relPath", "never.md"}})
                  .value(),
              Json(nullptr));
    EXPECT_EQ(call("git_last_commit", Json{{"projectRoot", remotes.mine}, {"relPath", "index.md"}})
                  .value()["message"],
              "start");
}

TEST_F(GitHistory, FailuresAreGitsText) {
    test::TempDir tmp;
    test::git_init(tmp / "unborn");
    auto unborn = call("git_log", Json{{"projectRoot", tmp / "unborn"}});
    ASSERT_FALSE(unborn.ok());
    EXPECT_EQ(
        unborn.error().text.rfind("git log -z --pretty=format:%H%x00%h%x00%an%x00%aI%x00%s -n20: "
                                  "fatal: ",
                                  0),
        0u)
        << unborn.error().text;
    // Page paths start in .project/docs, two folders below the root, so the third ".." leaves the
    // repository.
    auto outside = call("git_log", Json{{"projectRoot", remotes.mine}, {"relPath", "../../../x"}});
    ASSERT_FALSE(outside.ok());
    EXPECT_NE(outside.error().text.find("outside repository"), std::string::npos)
        << outside.error().text;
}

}  // namespace
}  // namespace vd
