/*
 * Tests how new pages and folders get their names and text, and the commands that create them. The
 * first tests call the building blocks directly: the slug from a title, the page text, the name
 * cut to a byte limit and the next free number. The CreatePages tests then run create_doc,
 * create_subpage and create_folder on a temporary project and look at the answer and the disk,
 * including what must stay untouched after a refusal.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "common/text.hpp"
#include "docs/docs_fixture.hpp"
#include "fs_commands/page_names.hpp"

namespace vd {
namespace {

using test::DocsProject;
using test::read_file;

// Each character that is not an ASCII letter or digit becomes one hyphen; runs are not merged, but
// hyphens at the ends are dropped. "Hello, World!" thus keeps two hyphens for the comma and space
// and loses the one for "!". Characters count, not bytes: the two-byte "ß" gives a single hyphen.
TEST(Slugify, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"Hello, World!", "hello--world"},
        {"  Getting Started  ", "getting-started"},
        {"Straße", "stra-e"},
        {"snake_case name", "snake-case-name"},
        {"a\tb", "a-b"},
        {"--Edge--", "edge"},
        {"!!!", "untitled"},
        {"", "untitled"},
        {"Ünïcödé", "n-c-d"},
        {"\xE2\x84\xAA"
         "elvin",
         "kelvin"},  // KELVIN SIGN lower-cases to ASCII "k"
        {"Version 2.0", "version-2-0"},
        {"a - b", "a---b"},
    };
    for (const auto& [title, slug] : cases)
        EXPECT_EQ(slugify(title), slug) << title;
}

// The title is trimmed, and its quotes are escaped only in the front matter; the heading shows
// them plainly.
TEST(NewPageText, ByteForByte) {
    EXPECT_EQ(new_page_text("  Say \"hi\"  "),
              "---\ntitle: \"Say \\\"hi\\\"\"\n---\n\n# Say \"hi\"\n");
    EXPECT_EQ(new_page_text("Plain"), "---\ntitle: \"Plain\"\n---\n\n# Plain\n");
    // A backslash stays as it is; a single one reads back unchanged.
    EXPECT_EQ(new_page_text("C:\\dir"), "---\ntitle: \"C:\\dir\"\n---\n\n# C:\\dir\n");
}

// The limit covers the whole name in bytes. With limit 12, "07-" and ".md" take 6, which leaves 6
// for the slug: "abcdef". A slug with nothing left after the cut becomes "untitled", even where
// that exceeds the limit, as with "---" and 8.
TEST(FittedPageName, CutsTheSlugToTheLimit) {
    struct Case {
        std::string slug;
        size_t limit;
        std::string name;
    };
    const Case cases[] = {
        {"short", 255, "07-short.md"},
        {"abcdefgh", 12, "07-abcdef.md"},
        {"abc-defgh", 10, "07-abc.md"},    // the cut lands after a hyphen: it goes too
        {"caf\xC3\xA9", 10, "07-caf.md"},  // never half of a two-byte character
        {"caf\xC3\xA9", 11, "07-caf\xC3\xA9.md"},
        {"---", 8, "07-untitled.md"},
    };
    for (const auto& c : cases) {
        const std::string name = fitted_page_name("07", c.slug, ".md", c.limit);
        EXPECT_EQ(name, c.name) << c.slug << " in " << c.limit;
    }
}

class NextPrefix : public DocsProject {};

TEST_F(NextPrefix, CountsOnlyTwoCharacterPrefixes) {
    EXPECT_EQ(next_page_prefix(docs), "01");
    files({{"07-a.md", ""}, {"3-b.md", ""}, {"+5-plus.md", ""}, {"x1-no.md", ""}});
    EXPECT_EQ(next_page_prefix(docs), "08");
    // Folders share the numbering with pages, so 42 is now the highest.
    files({{"42-folder/", ""}});
    EXPECT_EQ(next_page_prefix(docs), "43");
    files({{"99-last.md", ""}});
    // After 99 the number simply grows to three digits.
    EXPECT_EQ(next_page_prefix(docs), "100");
    files({{"100-more.md", ""}});
    // The three-digit 100 is not counted, so 99 stays the highest and the answer is 100 again.
    EXPECT_EQ(next_page_prefix(docs), "100");
    // A folder that cannot be listed counts as empty.
    EXPECT_EQ(next_page_prefix(docs + "/missing"), "01");
}

class CreatePages : public DocsProject {};

TEST_F(CreatePages, CreateDocNumbersAfterTheHighestAndWritesTheNewPageText) {
    files({{"index.md", ""}, {"01-intro.md", ""}, {"02-guides.md", ""}, {"02-guides/", ""}});
    auto made = run("create_doc", {{"parentRel", ""}, {"title", " My \"First\" Page "}});
    ASSERT_TRUE(made.ok()) << made.error().text;
    // The highest number is 02, so the page gets 03. A space next to a quote gives two hyphens.
    EXPECT_EQ(*made, "03-my--first--page.md");
    EXPECT_EQ(read_file(docs + "/03-my--first--page.md"),
              "---\ntitle: \"My \\\"First\\\" Page\"\n---\n\n# My \"First\" Page\n");
    auto listed = run("list_docs");
    // Entry 3 follows index, 01-intro and 02-guides; its title shows that the escaped quotes are
    // read back as typed.
    EXPECT_EQ((*listed)[3]["title"], "My \"First\" Page");

    // Spaces and slashes around the parent are ignored, and numbering starts anew inside the
    // folder.
    auto nested = run("create_doc", {{"parentRel", " /02-guides/ "}, {"title", "Setup"}});
    ASSERT_TRUE(nested.ok()) << nested.error().text;
    EXPECT_EQ(*nested, "02-guides/01-setup.md");
}

// A title of any length makes a page: the file name is cut to what the file system takes with room
// for a save's temporary file, and the title stays whole inside the page.
TEST_F(CreatePages, LongTitleMakesAFileNameThatFits) {
    std::string title;
    // Adds 23 bytes per round and ends at 414, well past what one file name can hold.
    while (title.size() < 400)
        title += "A very long page title ";
    auto made = run("create_doc", {{"parentRel", ""}, {"title", title}});
    ASSERT_TRUE(made.ok()) << made.error().text;
    const std::string name = made->get<std::string>();
    // The name must leave 23 bytes free, so it is at most 232 bytes long.
    EXPECT_LE(name.size() + 23, 255u) << name;
    EXPECT_EQ(name.rfind("01-a-very-long-page-title-", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(".md")) << name;
    // This is the last character before ".md": a cut that lands on a hyphen must drop it.
    EXPECT_NE(name[name.size() - 4], '-') << name;
    // The built title ends in a space, which the page text does not keep.
    const std::string kept = std::string(trim_whitespace(title));
    EXPECT_EQ(read_file(docs + "/" + name),
              "---\ntitle: \"" + kept + "\"\n---\n\n# " + kept + "\n");
    // The page can be saved (its temporary file fits too) and gets a sub-page.
    auto saved = run("write_doc", {{"relPath", name}, {"content", "# Saved\n"}});
    EXPECT_TRUE(saved.ok()) << saved.error().text;
    auto sub = run("create_subpage", {{"parentDocRel", name}, {"title", title}});
    EXPECT_TRUE(sub.ok()) << sub.error().text;
    auto folder = run("create_folder", {{"parentRel", ""}, {"name", title}});
    ASSERT_TRUE(folder.ok()) << folder.error().text;
    EXPECT_LE(folder->get<std::string>().size() + 23, 255u);
}

// With 99 present the next number is 100, which existing names may already carry. That is how a
// new page can meet a taken name here.
TEST_F(CreatePages, ExistingNameIsNeverOverwritten) {
    files({{"99-a.md", ""}, {"100-notes.md", "keep me"}});
    EXPECT_EQ(error_of("create_doc", {{"parentRel", ""}, {"title", "Notes"}}),
              "file already exists: 100-notes.md");
    EXPECT_EQ(read_file(docs + "/100-notes.md"), "keep me");
    // A dangling link in the way counts as existing too: nothing is created through it.
    test::make_symlink(tmp / "elsewhere.md", docs + "/100-other.md");
    EXPECT_EQ(error_of("create_doc", {{"parentRel", ""}, {"title", "Other"}}),
              "file already exists: 100-other.md");
    // Had the page been written through the link, its target would exist now.
    EXPECT_FALSE(path_exists(tmp / "elsewhere.md"));
}

// Three levels up from the docs root is the temporary folder, which exists, so that parent is
// refused for where it lies and not for being absent. The link "escape" lies inside the docs root
// but is judged by its target.
TEST_F(CreatePages, ParentOutsideTheDocsRootIsRefused) {
    test::make_dirs(tmp / "outside");
    test::make_symlink(tmp / "outside", docs + "/escape");
    const std::pair<const char*, const char*> cases[] = {
        {"../../..", "parent escapes docs root"},
        {"escape", "parent escapes docs root"},
        {"missing", "parent dir not found: No such file or directory (os error 2)"},
    };
    for (const auto& [parent, text] : cases) {
        EXPECT_EQ(error_of("create_doc", {{"parentRel", parent}, {"title", "T"}}), text) << parent;
        EXPECT_EQ(error_of("create_folder", {{"parentRel", parent}, {"name", "T"}}), text)
            << parent;
    }
}

// The child folder is the parent's path without ".md". It is made when missing, with the folders
// above it, and the parent page itself need not exist: x/y/z.md gives x/y/z/01-deep.md.
TEST_F(CreatePages, CreateSubpageMakesTheChildFolder) {
    files({{"02-guides.md", ""}});
    auto made = run("create_subpage", {{"parentDocRel", " 02-guides.md/ "}, {"title", "Install"}});
    ASSERT_TRUE(made.ok()) << made.error().text;
    EXPECT_EQ(*made, "02-guides/01-install.md");
    auto second = run("create_subpage", {{"parentDocRel", "02-guides.md"}, {"title", "Use"}});
    EXPECT_EQ(*second, "02-guides/02-use.md");
    auto deep = run("create_subpage", {{"parentDocRel", "x/y/z.md"}, {"title", "Deep"}});
    ASSERT_TRUE(deep.ok()) << deep.error().text;
    EXPECT_EQ(*deep, "x/y/z/01-deep.md");
}

// Blanks, slashes and the ".md" ending are taken off before the test for emptiness, so a parent
// made only of these counts as empty.
TEST_F(CreatePages, CreateSubpageRefusals) {
    const std::string empty =
        "parent_doc_rel is empty \xE2\x80\x94 use create_doc for top-level pages";
    EXPECT_EQ(error_of("create_subpage", {{"parentDocRel", ""}, {"title", "T"}}), empty);
    EXPECT_EQ(error_of("create_subpage", {{"parentDocRel", " /// "}, {"title", "T"}}), empty);
    EXPECT_EQ(error_of("create_subpage", {{"parentDocRel", ".md"}, {"title", "T"}}), empty);
    EXPECT_EQ(error_of("create_subpage", {{"parentDocRel", "../x.md"}, {"title", "T"}}),
              "parent escapes docs root");
    // An absolute path is refused, not read as relative to the docs root.
    EXPECT_EQ(error_of("create_subpage", {{"parentDocRel", tmp / "abs.md"}, {"title", "T"}}),
              "parent escapes docs root");
    // A link out of the docs root: no folder is made at its far end.
    test::make_dirs(tmp / "outside");
    test::make_symlink(tmp / "outside", docs + "/escape");
    EXPECT_EQ(error_of("create_subpage", {{"parentDocRel", "escape/new/child.md"}, {"title", "T"}}),
              "parent escapes docs root");
    EXPECT_FALSE(path_exists(tmp / "outside/new"));
    // A plain file stands where a folder is needed, so making the child folder fails with the
    // system's own error.
    files({{"plain-file", "x"}});
    EXPECT_EQ(error_of("create_subpage", {{"parentDocRel", "plain-file/sub.md"}, {"title", "T"}}),
              "mkdir children dir failed: Not a directory (os error 20)");
    auto roots =
        test::call("create_subpage",
                   Json{{"projectRoot", tmp / "nope"}, {"parentDocRel", "a.md"}, {"title", "T"}});
    EXPECT_EQ(roots.error().text, "invalid project_root: No such file or directory (os error 2)");
}

// Both "." and "/" mean the docs root. The first folder, though empty, already counts for the
// numbering, so the same name gives a second folder and no clash.
TEST_F(CreatePages, CreateFolderTwiceGivesConsecutivePrefixes) {
    auto first = run("create_folder", {{"parentRel", "."}, {"name", "Reference"}});
    auto second = run("create_folder", {{"parentRel", "/"}, {"name", "Reference"}});
    EXPECT_EQ(*first, "01-reference");
    EXPECT_EQ(*second, "02-reference");
    EXPECT_TRUE(is_directory(docs + "/02-reference"));
}

}  // namespace
}  // namespace vd
