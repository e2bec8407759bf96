/*
 * Runs the list_docs command on small docs trees written to a temporary folder and checks the
 * entries it answers. The tests write files through the fixture, call the command through list()
 * or ids(), and compare order, ids, titles, parents and folder entries. Links, unreadable folders,
 * odd bytes in names and a missing docs root are covered as well.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "docs/docs_fixture.hpp"

namespace vd {
namespace {

using test::DocsProject;
using test::json;

class ListDocs : public DocsProject {
  protected:
    // A failed call is recorded as a test failure and answered as null, over which ids() loops
    // zero times, so the test ends normally instead of throwing.
    Json list() const {
        auto outcome = run("list_docs");
        EXPECT_TRUE(outcome.ok()) << (outcome ? "" : outcome.error().text);
        return outcome ? *outcome : Json();
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const Json& entry : list())
            out.push_back(entry["id"]);
        return out;
    }
};

TEST_F(ListDocs, PagesComeInPageOrderWithParents) {
    files({{"index.md", "# Home\n"},
           {"01-intro.md", ""},
           {"02-guides.md", ""},
           {"02-guides/01-setup.md", ""},
           {"10-faq.md", ""},
           {"9-x.md", ""},
           {"notes.md", ""},
           {"Zeta.md", ""}});
    // The index comes first, then numbered pages by the value of their number (9 before 10, which
    // plain text order would swap), then the rest, where "Zeta" precedes "notes" because capitals
    // sort first.
    EXPECT_EQ(ids(),
              (std::vector<std::string>{"index", "01-intro", "02-guides", "02-guides/01-setup",
                                        "9-x", "10-faq", "Zeta", "notes"}));
    const Json setup = list()[3];
    EXPECT_EQ(setup.dump(),
              R"({"id":"02-guides/01-setup","rel_path":"02-guides/01-setup.md","title":"Setup",)"
              R"("icon":null,"depth":1,"parent_id":"02-guides","is_dir":false})");
}

TEST_F(ListDocs, FoldersWithoutAPageGetFolderEntries) {
    files({{"03-api/01-auth.md", ""}, {"a/b/c.md", ""}, {"04-z.md", ""}});
    const Json entries = list();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].dump(),
              R"({"id":"03-api","rel_path":"03-api/","title":"Api","icon":null,"depth":0,)"
              R"("parent_id":null,"is_dir":true})");
    // A folder entry comes directly before the pages inside it.
    EXPECT_EQ(entries[1]["id"], "03-api/01-auth");
    EXPECT_EQ(entries[2]["id"], "04-z");
    EXPECT_EQ(
        entries[3].dump(),
        R"({"id":"a","rel_path":"a/","title":"A","icon":null,"depth":0,"parent_id":null,"is_dir":true})");
    EXPECT_EQ(
        entries[4].dump(),
        R"({"id":"a/b","rel_path":"a/b/","title":"B","icon":null,"depth":1,"parent_id":"a","is_dir":true})");
    EXPECT_EQ(entries[5]["parent_id"], "a/b");
    // Depth counts the folders above an entry: a/b/c.md has two.
    EXPECT_EQ(entries[5]["depth"], 2);
}

// A folder without a page below it gets no entry, and neither README.MD, whose ending is in
// capitals, nor a bare ".md" counts as a page. Names starting with "." or "_" are listed.
TEST_F(ListDocs, OnlyRegularMdFilesCountAndLinksAreNeitherListedNorFollowed) {
    files({{"README.MD", ""},
           {"empty-folder/", ""},
           {"assets-only/pic.png", ""},
           {".hidden/01-h.md", ""},
           {"_assets/doc.md", ""},
           {".md", ""},
           {"page.md", ""}});
    test::write_file(tmp / "outside/secret.md", "---\ntitle: Secret\n---\n");
    test::make_symlink(tmp / "outside", docs + "/linked");
    test::make_symlink(tmp / "outside/secret.md", docs + "/link.md");
    // Opening a pipe for reading waits for a writer, so a listing that opened this one would hang.
    ASSERT_EQ(::mkfifo((docs + "/pipe.md").c_str(), 0600), 0);
    EXPECT_EQ(ids(), (std::vector<std::string>{".hidden", ".hidden/01-h", "_assets", "_assets/doc",
                                               "page"}));
}

TEST_F(ListDocs, TitlesAndIconsComeFromTheText) {
    files({{"01-a.md", "\xEF\xBB\xBF---\ntitle: \"\"\nicon: rocket\n---\n# Heading A\n"},
           {"02-b.md", "\xFF\xFE not utf-8 ---\ntitle: X\n---\n"},
           {"03-c.md", "---\ntitle: 'Quoted'\n---\n"}});
    const Json entries = list();
    ASSERT_EQ(entries.size(), 3u);
    // The empty title is passed over for the heading, while the icon beside it still counts.
    EXPECT_EQ(entries[0]["title"], "Heading A");
    EXPECT_EQ(entries[0]["icon"], "rocket");
    // This text is not valid UTF-8, so the title comes from the file name instead.
    EXPECT_EQ(entries[1]["title"], "B");
    EXPECT_TRUE(entries[1]["icon"].is_null());
    EXPECT_EQ(entries[2]["title"], "Quoted");
}

TEST_F(ListDocs, NonUtf8FileNamesBecomeReplacementCharacters) {
    files({{"caf\xE9.md", ""}});
    EXPECT_EQ(list()[0]["rel_path"], "caf\xEF\xBF\xBD.md");
}

TEST_F(ListDocs, BackslashIsAnOrdinaryNameCharacter) {
    files({{"a\\b.md", ""}});
    EXPECT_EQ(list()[0]["rel_path"], "a\\b.md");
}

TEST_F(ListDocs, MissingDocsRootIsEmptyAndBadProjectFails) {
    test::make_dirs(tmp / "bare");
    auto empty = test::call("list_docs", Json{{"projectRoot", tmp / "bare"}});
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->dump(), "[]");
    auto bad = test::call("list_docs", Json{{"projectRoot", tmp / "nope"}});
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().text, "invalid project_root: No such file or directory (os error 2)");
}

TEST_F(ListDocs, UnreadableFolderIsSkipped) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    files({{"01-a.md", ""}, {"locked/01-b.md", ""}});
    ASSERT_EQ(::chmod((docs + "/locked").c_str(), 0), 0);
    // The result is kept first, so that the folder's mode is restored before the check.
    const auto listed = ids();
    ::chmod((docs + "/locked").c_str(), 0755);
    EXPECT_EQ(listed, (std::vector<std::string>{"01-a"}));
}

}  // namespace
}  // namespace vd
