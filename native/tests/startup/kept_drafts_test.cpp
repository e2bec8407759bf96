/*
 * Tests drafts kept in one JSON file that maps each project path to a list of drafts. The
 * conversions to and from text are checked in memory, then keeping and taking are run against a
 * real file in a temporary folder. Taking removes the project's entry and the file goes with the
 * last one, so the order of calls within a test matters.
 */
#include "platform/kept_drafts.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace vd {
namespace {

const KeptDraft kGuide{"01-guide.md", "# Guide\n\nTyped.\n", "# Guide\n"};
const KeptDraft kSetup{"01-guide/01-setup.md", "# Setup\n\nÉté, \"quoted\"\n", ""};

TEST(KeptDrafts, TextRoundTripsEveryProjectInOrder) {
    // The first list is not in path order ('.' sorts before '/'), so a reader that sorted the
    // drafts would fail here.
    const KeptDrafts kept = {{"/home/ada/handbook", {kSetup, kGuide}}, {"/srv/notes", {kGuide}}};
    EXPECT_EQ(parse_kept_drafts(kept_drafts_text(kept)), kept);
}

TEST(KeptDrafts, AProjectWhoseListDoesNotReadIsLeftOut) {
    const char* text = R"({
        "/good": [{"path": "a.md", "text": "new", "base": "old"}],
        "/missing": [{"path": "a.md", "text": "new"}],
        "/mistyped": [{"path": "a.md", "text": 5, "base": "old"}],
        "/scalar": "a.md",
        "/empty": []
    })";
    const KeptDrafts kept = parse_kept_drafts(text);
    // "/empty" is gone as well: a list that reads well but holds no draft is not kept as a
    // project.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.at("/good"), (std::vector<KeptDraft>{{"a.md", "new", "old"}}));
    for (const char* broken : {"", "[]", "{", "null", "{\"a\": []} x"})
        EXPECT_TRUE(parse_kept_drafts(broken).empty()) << broken;
}

TEST(KeptDrafts, AListFromThePageReadsWholeOrNotAtAll) {
    auto read = read_kept_draft_list(kept_draft_list_json({kGuide, kSetup}));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (std::vector<KeptDraft>{kGuide, kSetup}));
    EXPECT_EQ(read_kept_draft_list(Json::parse(R"([{"path": "a.md", "text": "x"}])")).error().text,
              "a draft is not {path, text, base}");
    EXPECT_EQ(read_kept_draft_list(Json()).error().text, "the drafts are not a list");
}

TEST(KeptDrafts, KeptForOneProjectAndTakenBackOnceTheOthersStaying) {
    test::TempDir dir;
    // Nothing here creates config/app, so keep_drafts has to make the parent folders itself.
    const std::string file = dir / "config/app/kept-drafts.json";
    ASSERT_TRUE(keep_drafts(file, "/a", {kGuide}));
    ASSERT_TRUE(keep_drafts(file, "/b", {kSetup, kGuide}));
    // A later end replaces what was kept for the project.
    ASSERT_TRUE(keep_drafts(file, "/a", {kSetup}));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto a = take_kept_drafts(file, "/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, (std::vector<KeptDraft>{kSetup}));
    // The first take removed the entry, so the second succeeds with an empty list and is no error.
    auto again = take_kept_drafts(file, "/a");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->empty());
    auto b = take_kept_drafts(file, "/b");
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, (std::vector<KeptDraft>{kSetup, kGuide}));
    // Nothing left: no file.
    EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

TEST(KeptDrafts, NothingKeptIsNoFileAndAnEmptyListRemovesTheProject) {
    test::TempDir dir;
    const std::string file = dir / "kept-drafts.json";
    auto none = take_kept_drafts(file, "/a");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    ASSERT_TRUE(keep_drafts(file, "/a", {kGuide}));
    // The empty list takes out the only project, which removes the file too.
    ASSERT_TRUE(keep_drafts(file, "/a", {}));
    EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

TEST(KeptDrafts, AFileThatCannotBeReadIsNotWrittenOver) {
    test::TempDir dir;
    // A folder where the file should be: it reads as a failure, and stays.
    const std::string file = dir / "kept-drafts.json";
    test::make_dirs(file);
    const auto kept = keep_drafts(file, "/a", {kGuide});
    ASSERT_FALSE(kept);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the wording of the system error open.
    EXPECT_EQ(kept.error().text.rfind("read " + file + ": ", 0), 0u) << kept.error().text;
    const auto taken = take_kept_drafts(file, "/a");
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().text, kept.error().text);
}

}  // namespace
}  // namespace vd
