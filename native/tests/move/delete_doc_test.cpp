/*
 * Deletes docs entries through delete_doc and compares both the list it returns and a snapshot of
 * what remains on disk. A page goes together with the folder that bears its name without ".md",
 * and folders in the answer end in a slash. Links are removed as links, and targets that resolve
 * outside the docs are refused.
 */
#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "docs/docs_fixture.hpp"
#include "move/tree_snapshot.hpp"

namespace vd {
namespace {

using test::DocsProject;
using test::snapshot;

class DeleteDoc : public DocsProject {};

TEST_F(DeleteDoc, PageWithChildFolderAndFolders) {
    // 03-api.md.md belongs to the stem "03-api.md", so it must survive when the folder 03-api is
    // deleted.
    files({{"02-guides.md", "g"},
           {"02-guides/01-setup.md", "s"},
           {"03-api/01-auth.md", "a"},
           {"03-api.md.md", "keep"},
           {"04-x.md", "x"},
           {"05-sub/.md", "odd"},
           {"05-sub/01-keep.md", "kept"}});
    // Slashes around the path are dropped, so this means 02-guides.md.
    auto page = run("delete_doc", {{"relPath", "/02-guides.md/"}});
    ASSERT_TRUE(page.ok()) << page.error().text;
    EXPECT_EQ(page->dump(), R"(["02-guides.md","02-guides/"])");
    auto folder = run("delete_doc", {{"relPath", "03-api"}});
    EXPECT_EQ(folder->dump(), R"(["03-api/"])");
    auto alone = run("delete_doc", {{"relPath", "04-x.md"}});
    EXPECT_EQ(alone->dump(), R"(["04-x.md"])");
    // A file named only ".md" has no child folder; the folder it lies in stays.
    auto odd = run("delete_doc", {{"relPath", "05-sub/.md"}});
    // Cutting ".md" off this path leaves "05-sub/", the parent itself. Taking that for the child
    // folder would delete 01-keep.md too.
    EXPECT_EQ(odd->dump(), R"(["05-sub/.md"])");
    EXPECT_EQ(snapshot(docs),
              (std::map<std::string, std::string>{
                  {"03-api.md.md", "keep"}, {"05-sub/", "<dir>"}, {"05-sub/01-keep.md", "kept"}}));
}

TEST_F(DeleteDoc, LinksGoAsLinksAndAreNeverFollowed) {
    // These files lie behind the links made below and must be intact at the end.
    test::write_file(tmp / "outside/precious.md", "precious");
    test::write_file(tmp / "outside/sub/deep.md", "deep");
    files({{"01-a.md", "a"}, {"02-b.md", "b"}});
    test::make_symlink(tmp / "outside", docs + "/01-a");                 // child folder is a link
    test::make_symlink(tmp / "outside/precious.md", docs + "/03-l.md");  // page is a link out
    test::make_symlink(docs + "/02-b.md", docs + "/04-alias.md");        // page is a link in
    test::make_dirs(docs + "/folder/kept");
    test::make_symlink(tmp / "outside", docs + "/folder/inner-link");  // link inside a folder
    test::make_symlink(docs + "/folder/kept", docs + "/folder-link");  // a folder that is a link
    EXPECT_EQ(run("delete_doc", {{"relPath", "01-a.md"}})->dump(), R"(["01-a.md","01-a/"])");
    // The page resolves outside the docs, so the request is refused and the link stays. The child
    // folder of 01-a.md also pointed outside, but there just the link was removed.
    EXPECT_EQ(error_of("delete_doc", {{"relPath", "03-l.md"}}), "path escapes docs root");
    // The link leads to a page within the docs, so it may go; its target 02-b.md remains, as the
    // snapshot shows.
    EXPECT_EQ(run("delete_doc", {{"relPath", "04-alias.md"}})->dump(), R"(["04-alias.md"])");
    EXPECT_EQ(run("delete_doc", {{"relPath", "folder-link"}})->dump(), R"(["folder-link/"])");
    // Checked before "folder" is deleted, because the link's target lies inside it.
    EXPECT_TRUE(is_directory(docs + "/folder/kept"));
    // The recursive delete meets inner-link on its way and must unlink it without descending.
    EXPECT_EQ(run("delete_doc", {{"relPath", "folder"}})->dump(), R"(["folder/"])");
    EXPECT_EQ(test::read_file(tmp / "outside/precious.md"), "precious");
    EXPECT_EQ(test::read_file(tmp / "outside/sub/deep.md"), "deep");
    EXPECT_EQ(snapshot(docs),
              (std::map<std::string, std::string>{
                  {"02-b.md", "b"}, {"03-l.md", "<link:" + (tmp / "outside/precious.md") + ">"}}));
}

TEST_F(DeleteDoc, Refusals) {
    test::write_file(tmp / "project/outside.md", "x");
    test::make_dirs(tmp / "elsewhere");
    test::make_symlink(tmp / "elsewhere", docs + "/escape");
    // "escape/.." looks like the docs root when read as text, but following the link first and
    // then going up ends beside the project. Paths are therefore judged after resolving them.
    // "../../outside.md" climbs from .project/docs to the project folder, where the file does
    // exist.
    const std::pair<const char*, const char*> cases[] = {
        {"", "cannot delete docs root"},
        {"///", "cannot delete docs root"},
        {".", "cannot delete docs root"},
        {"escape/..", "path escapes docs root"},
        {"../../outside.md", "path escapes docs root"},
        {"escape", "path escapes docs root"},
        // Only a target that exists can escape; a missing one is not found, wherever it is.
        {"escape/x.md", "path not found: No such file or directory (os error 2)"},
        {"../../missing.md", "path not found: No such file or directory (os error 2)"},
        {"missing.md", "path not found: No such file or directory (os error 2)"},
        {"missing/x.md", "path not found: No such file or directory (os error 2)"},
    };
    for (const auto& [rel, error] : cases)
        EXPECT_EQ(error_of("delete_doc", {{"relPath", rel}}), error) << rel;
    // An error message alone would not prove that the targets were left in place.
    EXPECT_TRUE(path_exists(tmp / "project/outside.md"));
    EXPECT_TRUE(is_directory(tmp / "elsewhere"));
}

}  // namespace
}  // namespace vd
