/*
 * Checks move_doc, which puts a page and its child folder at a position in a destination folder,
 * renumbers the pages there and in the folder left behind, and answers with the page's final path.
 * Test pages contain their original names, so a snapshot of the tree shows where each one ended
 * up. The cases cover prefixes, colliding names, index pages, refused requests and the undoing of
 * a half-finished move. The function that strips order prefixes is also tested by itself.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "common/paths.hpp"
#include "docs/docs_fixture.hpp"
#include "fs_commands/doc_move.hpp"
#include "move/tree_snapshot.hpp"

namespace vd {
namespace {

using test::DocsProject;
using test::snapshot;
using Tree = std::map<std::string, std::string>;

class MoveDoc : public DocsProject {
  protected:
    Result<Json> move(const std::string& src, const std::string& dest, std::int64_t position) {
        return run("move_doc",
                   {{"srcRel", src}, {"destParentRel", dest}, {"destPosition", position}});
    }
    // Turns a failure into readable text, so a comparison that expected a path prints the reason
    // instead of opening a failed result.
    std::string moved_to(const std::string& src, const std::string& dest, std::int64_t position) {
        auto outcome = move(src, dest, position);
        return outcome ? std::string(*outcome) : "<failed: " + outcome.error().text + ">";
    }
    // A page's content is its own name, so every test can see where each page went.
    void pages(const std::vector<std::string>& rels) {
        // A name ending in a slash stands for a folder and gets no content.
        for (const std::string& rel : rels)
            files({{rel, rel.back() == '/' ? "" : "content of " + rel}});
    }
};

// A folder without a page of its own ("07-loose") keeps its pages: renumbering "loose.md" to
// position 7 once named it "07-loose.md", which made the folder its sub-pages, and deleting the
// page then deleted them.
TEST_F(MoveDoc, RenumberingNeverNamesAPageAfterAFolderThatIsNotItsOwn) {
    // With 06-other at the front, loose.md is the seventh page and would be 07-loose.md, exactly
    // the page name of the existing folder 07-loose. The number 7 is skipped, so it becomes
    // 08-loose.md.
    pages({"01-a.md", "02-b.md", "03-c.md", "04-d.md", "05-e.md", "06-other.md", "loose.md",
           "07-loose/01-p.md"});
    EXPECT_EQ(moved_to("06-other.md", "", 0), "01-other.md");
    const Tree after = snapshot(docs);
    EXPECT_EQ(after.count("07-loose.md"), 0u);
    // The lookups that follow throw when the key is missing, so the test stops here instead.
    ASSERT_EQ(after.count("08-loose.md"), 1u);
    EXPECT_EQ(after.at("08-loose.md"), "content of loose.md");
    EXPECT_EQ(after.at("07-loose/01-p.md"), "content of 07-loose/01-p.md");
    auto removed = run("delete_doc", {{"relPath", "08-loose.md"}});
    ASSERT_TRUE(removed) << removed.error().text;
    // One entry in the answer means that no folder was taken for the page's sub-pages.
    EXPECT_EQ(*removed, Json::array({"08-loose.md"}));
    EXPECT_TRUE(path_exists(docs + "/07-loose/01-p.md"));
}

TEST_F(MoveDoc, ReorderWithinAFolder) {
    struct Case {
        const char* src;
        int position;
        const char* answer;
        Tree after;
    };
    // Positions are counted from 0 among the siblings without the moved page. Position 7 is past
    // the end and means last, hence 03-a.md. For 02-b.md, position 1 lies between a and c, which
    // is where it already was, so nothing changes.
    const Case cases[] = {
        {"03-c.md",
         0,
         "01-c.md",
         {{"01-c.md", "content of 03-c.md"},
          {"02-a.md", "content of 01-a.md"},
          {"03-b.md", "content of 02-b.md"}}},
        {"01-a.md",
         7,
         "03-a.md",
         {{"01-b.md", "content of 02-b.md"},
          {"02-c.md", "content of 03-c.md"},
          {"03-a.md", "content of 01-a.md"}}},
        {"02-b.md",
         1,
         "02-b.md",
         {{"01-a.md", "content of 01-a.md"},
          {"02-b.md", "content of 02-b.md"},
          {"03-c.md", "content of 03-c.md"}}},
    };
    for (const Case& c : cases) {
        // A case changes the tree, so the next one gets a folder of its own, and the fixture's
        // docs and root are pointed at it before the pages are written.
        test::TempDir fresh;
        docs = fresh / "p/.project/docs";
        root = fresh / "p";
        pages({"01-a.md", "02-b.md", "03-c.md"});
        EXPECT_EQ(moved_to(c.src, "", c.position), c.answer) << c.src;
        EXPECT_EQ(snapshot(docs), c.after) << c.src;
    }
}

TEST_F(MoveDoc, PageTravelsWithItsChildFolderAndBothFoldersAreRenumbered) {
    pages({"01-intro.md", "02-guides.md", "02-guides/01-setup.md", "02-guides/3-b.md", "03-faq.md",
           "04-ref.md", "04-ref/01-api.md"});
    // The answer is the path after the top level was renumbered too (04-ref became 03-ref).
    EXPECT_EQ(moved_to("02-guides.md", "04-ref", 5), "03-ref/02-guides.md");
    // Position 5 is beyond the single page in 04-ref, so guides lands second there. At the top
    // level, faq and ref close the gap. The moved child folder keeps its contents as they were,
    // including 3-b.md: renumbering covers the two folders involved in the move and does not go
    // deeper.
    const Tree expected = {
        {"01-intro.md", "content of 01-intro.md"},
        {"02-faq.md", "content of 03-faq.md"},
        {"03-ref.md", "content of 04-ref.md"},
        {"03-ref/", "<dir>"},
        {"03-ref/01-api.md", "content of 04-ref/01-api.md"},
        {"03-ref/02-guides.md", "content of 02-guides.md"},
        {"03-ref/02-guides/", "<dir>"},
        {"03-ref/02-guides/01-setup.md", "content of 02-guides/01-setup.md"},
        {"03-ref/02-guides/3-b.md", "content of 02-guides/3-b.md"},
    };
    EXPECT_EQ(snapshot(docs), expected);
}

TEST_F(MoveDoc, AnswerFollowsRenamesOfTheFolderLeftBehindOrAbove) {
    pages({"01-a.md", "02-b.md", "03-c.md", "03-c/01-x.md"});
    // Into a sibling's child folder: the top level is renumbered afterwards, 03-c becomes 02-c.
    EXPECT_EQ(moved_to("01-a.md", "03-c", 0), "02-c/01-a.md");
    // The newcomer took the first place, so the existing 01-x.md in that folder moved to 02.
    EXPECT_EQ(test::read_file(docs + "/02-c/01-a.md"), "content of 01-a.md");
    EXPECT_EQ(test::read_file(docs + "/02-c/02-x.md"), "content of 03-c/01-x.md");
    // Up to an ancestor, ahead of the folder it came from: that folder is renamed first.
    EXPECT_EQ(moved_to("02-c/02-x.md", "", 0), "01-x.md");
    // Putting x in front pushes 01-b and 02-c back by one, which gives them the numbers they had
    // at the start. The folder is named 03-c again, and a.md is still inside it.
    const Tree expected = {
        {"01-x.md", "content of 03-c/01-x.md"}, {"02-b.md", "content of 02-b.md"},
        {"03-c.md", "content of 03-c.md"},      {"03-c/", "<dir>"},
        {"03-c/01-a.md", "content of 01-a.md"},
    };
    EXPECT_EQ(snapshot(docs), expected);
}

TEST_F(MoveDoc, PagesWithTheSameSlugAreNeverMergedOrReplaced) {
    // Moving x to the front shifts the first two notes pages by one. 01-notes needs the name
    // 02-notes while another page still holds it, so renaming straight down the list would
    // overwrite that page.
    pages({"01-notes.md", "02-notes.md", "02-notes/01-sub.md", "03-x.md", "04-notes.md"});
    EXPECT_EQ(moved_to("03-x.md", "", 0), "01-x.md");
    // The child folder has to follow its own page from 02-notes to 03-notes; left in place, it
    // would become the sub-pages of the page that took over the name. 04-notes keeps its number.
    const Tree expected = {
        {"01-x.md", "content of 03-x.md"},
        {"02-notes.md", "content of 01-notes.md"},
        {"03-notes.md", "content of 02-notes.md"},
        {"03-notes/", "<dir>"},
        {"03-notes/01-sub.md", "content of 02-notes/01-sub.md"},
        {"04-notes.md", "content of 04-notes.md"},
    };
    EXPECT_EQ(snapshot(docs), expected);
}

TEST_F(MoveDoc, AnswerIsTheMovedPageWhenItTakesOverASiblingsFormerName) {
    // 03-b becomes 01-b, the name 01-b had before it moved on to 02-b.
    pages({"01-b.md", "01-b/01-sub.md", "02-c.md", "03-b.md"});
    // The old 01-b.md was itself renamed to 02-b.md, so looking up the answer by the name 01-b
    // would lead to the wrong page.
    EXPECT_EQ(moved_to("03-b.md", "", 0), "01-b.md");
    EXPECT_EQ(test::read_file(docs + "/01-b.md"), "content of 03-b.md");
    // The child folder goes with the former 01-b, so the page that now has this name ends up
    // without one.
    EXPECT_EQ(test::read_file(docs + "/02-b/01-sub.md"), "content of 01-b/01-sub.md");
}

TEST_F(MoveDoc, MoreThan99PagesKeepPageOrder) {
    for (int i = 1; i <= 120; ++i) {
        char name[32];
        // The width is a minimum: 7 becomes "07", while 100 keeps its three digits. The second
        // number is not padded, which gives each page a distinct slug.
        std::snprintf(name, sizeof name, "%02d-p%d.md", i, i);
        pages({name});
    }
    EXPECT_EQ(moved_to("120-p120.md", "", 0), "01-p120.md");
    // Everything else moved down by one, in number order (byte order would put 100 before 11).
    for (int i = 1; i <= 119; ++i) {
        char name[32];
        // Page i is now at number i + 1; for example, 99-p99.md became 100-p99.md, which crosses
        // from two digits to three.
        std::snprintf(name, sizeof name, "%02d-p%d.md", i + 1, i);
        ASSERT_TRUE(is_regular_file(docs + "/" + name)) << name;
        char old_name[32];
        std::snprintf(old_name, sizeof old_name, "%02d-p%d.md", i, i);
        EXPECT_EQ(test::read_file(docs + "/" + name), std::string("content of ") + old_name);
    }
    // The count rules out leftovers under old or temporary names, which the loop would not notice.
    EXPECT_EQ(snapshot(docs).size(), 120u);
    // Three-digit prefixes are order prefixes too: a second renumbering does not stack them.
    EXPECT_EQ(moved_to("101-p100.md", "", 200), "120-p100.md");
    // Page 100 went from 101 to the end and now to the front. If a three-digit prefix were not
    // stripped, the result would be 01-120-p100.md. Page 120, first until now, moves to 02.
    EXPECT_EQ(moved_to("120-p100.md", "", 0), "01-p100.md");
    EXPECT_EQ(test::read_file(docs + "/02-p120.md"), "content of 120-p120.md");
}

TEST(OrderPrefix, BareNames) {
    // A prefix is two digits, or three without a leading zero, followed by a hyphen. One digit,
    // four digits, "012-" and digits without a hyphen directly after them belong to the name. What
    // remains may be empty, as "05-" shows, and non-ASCII bytes pass through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"01-notes", "notes"},
        {"3-b", "3-b"},
        {"100-x", "x"},
        {"1234-x", "1234-x"},
        {"100-", ""},
        {"012-x", "012-x"},
        {"99", "99"},
        {"05-", ""},
        {"notes", "notes"},
        {"10x-a", "10x-a"},
        {"\xC3\xA9-a", "\xC3\xA9-a"},
    };
    for (const auto& [stem, bare] : cases)
        EXPECT_EQ(strip_order_prefix(stem), bare) << stem;
}

TEST_F(MoveDoc, IndexKeepsItsNameAndCountsAsTheFirstPage) {
    struct Case {
        int position;
        Tree after;
    };
    // Index holds position 0 and gets no number, so 0 and 1 both put c right behind it. With c
    // taken out, the siblings are index, a, b; position 2 therefore falls between a and b, and c
    // becomes 02-c.md.
    const Case cases[] = {
        {0,
         {{"index.md", "content of index.md"},
          {"01-c.md", "content of 03-c.md"},
          {"02-a.md", "content of 01-a.md"},
          {"03-b.md", "content of 02-b.md"}}},
        {1,
         {{"index.md", "content of index.md"},
          {"01-c.md", "content of 03-c.md"},
          {"02-a.md", "content of 01-a.md"},
          {"03-b.md", "content of 02-b.md"}}},
        {2,
         {{"index.md", "content of index.md"},
          {"01-a.md", "content of 01-a.md"},
          {"02-c.md", "content of 03-c.md"},
          {"03-b.md", "content of 02-b.md"}}},
        // The page tree's position for "the end" counts index too: 4 siblings, minus the dragged.
        {3,
         {{"index.md", "content of index.md"},
          {"01-a.md", "content of 01-a.md"},
          {"02-b.md", "content of 02-b.md"},
          {"03-c.md", "content of 03-c.md"}}},
    };
    for (const Case& c : cases) {
        // Starts from an untouched folder again, because the previous case has renamed the pages.
        test::TempDir fresh;
        docs = fresh / "p/.project/docs";
        root = fresh / "p";
        pages({"index.md", "01-a.md", "02-b.md", "03-c.md"});
        ASSERT_TRUE(move("03-c.md", "", c.position).ok());
        EXPECT_EQ(snapshot(docs), c.after) << c.position;
    }
}

TEST_F(MoveDoc, IndexIsNeverMoved) {
    pages({"index.md", "01-a.md", "01-a/index.md"});
    const Tree before = snapshot(docs);
    // The rule holds in a subfolder as well as at the top. The second path is even asked to move
    // into the folder it is already in.
    for (const char* src : {"index.md", "01-a/index.md"}) {
        EXPECT_EQ(
            error_of("move_doc", {{"srcRel", src}, {"destParentRel", "01-a"}, {"destPosition", 0}}),
            "cannot move index.md: it is the root page of its folder");
    }
    EXPECT_EQ(snapshot(docs), before);
}

TEST_F(MoveDoc, NewDestinationIsCreatedAndOneDigitPrefixesStayInTheName) {
    pages({"01-a.md", "3-b.md", "2024-review.md"});
    // The missing folders are created on the way. "3-" is no order prefix, so it stays and 01- is
    // put in front of it.
    EXPECT_EQ(moved_to("3-b.md", "new/deeper", 0), "new/deeper/01-3-b.md");
    // Position 9 is past the end, so the page takes the next free place, 02.
    EXPECT_EQ(moved_to("01-a.md", "new/deeper", 9), "new/deeper/02-a.md");
    // A year is no order prefix: renumbering the top level kept it (02-, then 01-2024-review).
    EXPECT_EQ(moved_to("01-2024-review.md", "new/deeper", 9), "new/deeper/03-2024-review.md");
}

TEST_F(MoveDoc, RefusalsChangeNothing) {
    // Includes things that look like pages but are not: a text file, and a folder whose name ends
    // in .md.
    pages({"01-a.md", "02-guides.md", "02-guides/01-setup.md", "02-guides/01-setup/", "notes.txt",
           "folder.md/"});
    test::make_dirs(tmp / "outside");
    test::make_symlink(tmp / "outside", docs + "/out-link");
    // Leads to the child folder of 02-guides.md by another name, so the check for descendants has
    // to compare resolved paths and not their spelling.
    test::make_symlink(docs + "/02-guides", docs + "/guides-link");
    files({{"03-linked.md", ""}, {"real-child/", ""}});
    // Through this link, real-child is the child folder of 03-linked.md, and moving the page into
    // it would place it inside itself.
    test::make_symlink(docs + "/real-child", docs + "/03-linked");  // a child folder that is a link
    test::write_file(tmp / "outside/far.md", "far");
    test::make_symlink(tmp / "outside/far.md", docs + "/far-link.md");
    const Tree before = snapshot(docs);
    struct Case {
        const char* src;
        const char* dest;
        const char* error;
    };
    // Existence is tested before the docs boundary: "../../../x.md" is merely not found, while
    // far-link.md exists and is said to escape. For destinations, "x/../02-guides" is refused
    // although the text leads back into the docs, and a destination need not exist to be refused,
    // as "out-link/new" shows.
    const Case cases[] = {
        {"02-guides.md", "02-guides", "cannot move a page inside one of its descendants"},
        {"02-guides.md", "02-guides/01-setup/x",
         "cannot move a page inside one of its descendants"},
        {"02-guides.md", "guides-link/new", "cannot move a page inside one of its descendants"},
        {"03-linked.md", "real-child", "cannot move a page inside one of its descendants"},
        {"01-a.md", "../../x", "dest parent escapes docs root"},
        {"01-a.md", "x/../02-guides", "dest parent escapes docs root"},
        {"01-a.md", "out-link", "dest parent escapes docs root"},
        {"01-a.md", "out-link/new", "dest parent escapes docs root"},
        {"notes.txt", "", "src must be a .md file, got: notes.txt"},
        {"02-guides", "", "src must be a .md file, got: 02-guides"},
        {"folder.md", "", "src not found: folder.md"},
        {"missing.md", "", "src not found: missing.md"},
        {"../../../x.md", "", "src not found: ../../../x.md"},
        {"far-link.md", "", "src escapes docs root"},
        {"out-link/far.md", "", "src escapes docs root"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of("move_doc",
                           {{"srcRel", c.src}, {"destParentRel", c.dest}, {"destPosition", 0}}),
                  c.error)
            << c.src << " -> " << c.dest;
    }
    // One comparison after the loop covers the whole list, since a change made by an earlier case
    // would still be visible here.
    EXPECT_EQ(snapshot(docs), before);
    // Missing destination folders are normally created, so this makes sure the refusal came before
    // that step reached through the link.
    EXPECT_FALSE(path_exists(tmp / "outside/new"));
    EXPECT_EQ(test::read_file(tmp / "outside/far.md"), "far");
    EXPECT_FALSE(path_exists(tmp / "x"));
}

TEST_F(MoveDoc, FailureInTheMiddleIsUndone) {
    // A folder named like a page file stands where 01-a.md must go: the final rename fails.
    pages({"01-a.md", "01-a/01-sub.md", "02-b.md", "02-a.md/", "02-a.md/stray.txt"});
    // With b in front, 01-a.md has to become 02-a.md, the name held by a folder that is not empty.
    // The snapshot also records that folder and its file.
    const Tree before = snapshot(docs);
    // The rename reports the occupied name and does not replace what is there. By then the move is
    // under way, so the command has renames to take back.
    EXPECT_EQ(
        error_of("move_doc", {{"srcRel", "02-b.md"}, {"destParentRel", ""}, {"destPosition", 0}}),
        "final rename failed: File exists (os error 17)");
    // Both pages, the child folder 01-a and the obstacle must be back under their first names.
    EXPECT_EQ(snapshot(docs), before);
}

TEST_F(MoveDoc, DestinationPositionMustBeAnIndex) {
    pages({"01-a.md"});
    // The value is refused while the arguments are read, before a move begins. The message names
    // the argument, the command and the expected unsigned type.
    EXPECT_EQ(
        error_of("move_doc", {{"srcRel", "01-a.md"}, {"destParentRel", ""}, {"destPosition", -1}}),
        "invalid args `destPosition` for command `move_doc`: invalid value: integer `-1`, "
        "expected usize");
}

}  // namespace
}  // namespace vd
