/*
 * Checks reading and writing single pages through the `read_doc` and `write_doc` commands, on real
 * files, links and pipes in a temporary project. Reads must return the bytes unchanged, and both
 * commands must stay inside the docs root with exact error texts. A write may carry
 * `expectedBase`, the text its draft began from; it then goes through only if the page still holds
 * that text, and otherwise answers a JSON refusal and leaves the disk as it was. Without that
 * argument the write overwrites the page and creates missing folders.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "docs/docs_fixture.hpp"

namespace vd {
namespace {

using test::DocsProject;
using test::read_file;

class DocFiles : public DocsProject {};

// Lists every entry but "." and "..", in whatever order the system gives, so sort the result
// before comparing more than one name. A folder that cannot be opened looks the same as an empty
// one.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

TEST_F(DocFiles, ReadDocAnswersTheTextUnchanged) {
    // The byte order mark, the front matter and the CRLF line ends must all survive; a reader that
    // tidied any of them would fail here.
    files({{"01-a.md", "\xEF\xBB\xBF---\r\ntitle: x\r\n---\r\nbody \xC3\xA9\n"}});
    auto text = run("read_doc", {{"relPath", "01-a.md"}});
    ASSERT_TRUE(text.ok()) << text.error().text;
    EXPECT_EQ(*text, "\xEF\xBB\xBF---\r\ntitle: x\r\n---\r\nbody \xC3\xA9\n");
}

TEST_F(DocFiles, ReadDocRefusals) {
    files({{"bad.md", "\xFF\xFE"}, {"folder/", ""}});
    // This file really exists outside the docs root, so the refusals that name it come from the
    // confinement and not from a missing file.
    test::write_file(tmp / "project/outside.md", "secret");
    test::make_symlink(tmp / "project/outside.md", docs + "/link.md");
    // Opening a pipe for reading normally waits for a writer, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo((docs + "/pipe.md").c_str(), 0600), 0);
    // A path has to exist before it is judged: "../missing.md" also points outside the docs root
    // but reports "file not found".
    const std::pair<std::string, std::string> cases[] = {
        {"../../outside.md", "path escapes project docs root"},
        {"link.md", "path escapes project docs root"},
        {tmp / "project/outside.md", "path escapes project docs root"},
        {"../missing.md", "file not found: No such file or directory (os error 2)"},
        {"bad.md", "read failed: file is not valid UTF-8"},
        {"folder", "read failed: Is a directory (os error 21)"},
        {"pipe.md", "read failed: Invalid argument (os error 22)"},  // at once, never blocks
    };
    for (const auto& [rel, text] : cases)
        EXPECT_EQ(error_of("read_doc", {{"relPath", rel}}), text) << rel;
    test::make_dirs(tmp / "bare");
    auto no_docs = test::call("read_doc", Json{{"projectRoot", tmp / "bare"}, {"relPath", "a.md"}});
    EXPECT_EQ(no_docs.error().text,
              "missing .project/docs: No such file or directory (os error 2)");
}

TEST_F(DocFiles, WriteDocReplacesThePageAndKeepsItsMode) {
    // The old text is longer than the new one, so a write that failed to cut the file would leave
    // a visible tail.
    files({{"01-a.md", "old text that is longer than the new one"}});
    // A mode unlike the usual 0644 shows whether the save carries the page's permissions over.
    ASSERT_EQ(::chmod((docs + "/01-a.md").c_str(), 0640), 0);
    auto saved = run("write_doc", {{"relPath", "01-a.md"}, {"content", "new"}});
    ASSERT_TRUE(saved.ok()) << saved.error().text;
    EXPECT_TRUE(saved->is_null());
    EXPECT_EQ(read_file(docs + "/01-a.md"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((docs + "/01-a.md").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A page that does not exist yet is created, with no demand for an .md ending and with empty
    // content allowed.
    auto created = run("write_doc", {{"relPath", "any name.txt"}, {"content", ""}});
    ASSERT_TRUE(created.ok());
    EXPECT_TRUE(is_regular_file(docs + "/any name.txt"));
}

TEST_F(DocFiles, WriteDocRefusals) {
    files({{"folder/", ""}});
    test::write_file(tmp / "outside.md", "outside");
    test::make_symlink(tmp / "outside.md", docs + "/link.md");
    test::make_dirs(tmp / "outdir");
    test::make_symlink(tmp / "outdir", docs + "/linkdir");
    ASSERT_EQ(::mkfifo((docs + "/pipe.md").c_str(), 0600), 0);
    // Confinement covers the path's own dots, a linked folder and a linked page alike.
    // "missing/../../x.md" climbs above the docs root although its first part does not exist yet.
    // "folder/." and "folder/.." name no file to write, and "/" has no parent.
    const std::pair<std::string, std::string> cases[] = {
        {"../../x.md", "path escapes project docs root"},
        {"linkdir/x.md", "path escapes project docs root"},
        {"link.md", "path escapes project docs root"},
        // A missing folder is made only inside the docs root.
        {"linkdir/missing/x.md", "path escapes project docs root"},
        {"missing/../../x.md", "path escapes project docs root"},
        {"folder/.", "missing file name"},
        {"folder/..", "missing file name"},
        {"/", "no parent dir"},
        {"folder", "write failed: Is a directory (os error 21)"},
        {"pipe.md", "write failed: Invalid argument (os error 22)"},
    };
    for (const auto& [rel, text] : cases)
        EXPECT_EQ(error_of("write_doc", {{"relPath", rel}, {"content", "x"}}), text) << rel;
    // An error text alone does not prove that nothing happened, so the link targets are checked
    // for changed or newly made files.
    EXPECT_EQ(read_file(tmp / "outside.md"), "outside");
    EXPECT_FALSE(path_exists(tmp / "outdir/x.md"));
    EXPECT_FALSE(path_exists(tmp / "outdir/missing"));
}

// A save names the text its draft started from; the page queue compares and writes in one step.
TEST_F(DocFiles, WriteDocWithAnExpectedBaseWritesOnlyOverThatText) {
    struct Case {
        const char* name;
        std::optional<std::string> on_disk;  // nullopt: no file
        std::string expected_base;
        bool written;
    };
    // The comparison is by exact bytes: CRLF against LF, or a single extra newline, already counts
    // as a change. An empty base matches an empty page.
    const Case cases[] = {
        {"the same text", "# A\r\nold\r\n", "# A\r\nold\r\n", true},
        {"another program changed it", "# A\nnew elsewhere\n", "# A\nold\n", false},
        {"only its line ends changed", "# A\r\nold\r\n", "# A\nold\n", false},
        {"one byte more at the end", "# A\nold\n\n", "# A\nold\n", false},
        {"it was removed", std::nullopt, "# A\nold\n", false},
        {"an empty page", "", "", true},
    };
    for (const Case& c : cases) {
        // The page is removed first, so each case starts only from its own `on_disk` text and not
        // from what the previous case wrote.
        const std::string page = docs + "/01-a.md";
        ::unlink(page.c_str());
        if (c.on_disk)
            test::write_file(page, *c.on_disk);
        auto saved =
            run("write_doc",
                {{"relPath", "01-a.md"}, {"content", "mine"}, {"expectedBase", c.expected_base}});
        if (c.written) {
            ASSERT_TRUE(saved.ok()) << c.name << ": " << saved.error().text;
            EXPECT_EQ(read_file(page), "mine") << c.name;
            continue;
        }
        ASSERT_FALSE(saved.ok()) << c.name;
        // The error text is itself a JSON object with `kind`, `files` and `message`, so a caller
        // can tell a changed page from a deleted one without reading the prose.
        const Json refusal = Json::parse(saved.error().text);
        EXPECT_EQ(refusal["kind"], c.on_disk ? "changed_on_disk" : "deleted_on_disk") << c.name;
        EXPECT_EQ(refusal["files"], Json::array({"01-a.md"})) << c.name;
        EXPECT_EQ(refusal["message"], c.on_disk
                                          ? "01-a.md changed on disk since the draft began"
                                          : "01-a.md was deleted on disk since the draft began")
            << c.name;
        // The page must be exactly as the other program left it. The name check after it expects
        // the docs folder to hold this page or nothing, so any file added to this test's setup
        // would break it.
        if (c.on_disk)
            EXPECT_EQ(read_file(page), *c.on_disk) << c.name;
        else
            EXPECT_FALSE(path_exists(page)) << c.name;
        // A refused save leaves no temporary file behind.
        EXPECT_EQ(names_in(docs), std::vector<std::string>(c.on_disk ? 1 : 0, "01-a.md")) << c.name;
    }
}

// Another program removed a sub-page together with its folder: the save says so, and writing the
// draft back makes the folder again.
TEST_F(DocFiles, APageWhoseFolderWasDeletedIsWrittenBackWithIt) {
    // The page and its folders were never made; to the command this looks the same as a deletion
    // after the draft began.
    auto saved = run("write_doc", {{"relPath", "02-guide/deeper/01-step.md"},
                                   {"content", "mine"},
                                   {"expectedBase", "# Step\n"}});
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(Json::parse(saved.error().text)["kind"], "deleted_on_disk");
    // The refused save must not create the folders on its way to finding the page missing.
    EXPECT_FALSE(path_exists(docs + "/02-guide"));

    // With no `expectedBase` there is nothing to compare, so both missing folder levels are made
    // and the page is written.
    auto back = run("write_doc", {{"relPath", "02-guide/deeper/01-step.md"}, {"content", "mine"}});
    ASSERT_TRUE(back.ok()) << back.error().text;
    EXPECT_EQ(read_file(docs + "/02-guide/deeper/01-step.md"), "mine");
}

TEST_F(DocFiles, WriteDocWithoutAnExpectedBaseOverwritesWhatIsThere) {
    // The text on disk differs from the new content, and without a base that difference must not
    // stop the save.
    files({{"01-a.md", "changed elsewhere"}});
    auto saved = run("write_doc", {{"relPath", "01-a.md"}, {"content", "mine"}});
    ASSERT_TRUE(saved.ok()) << saved.error().text;
    EXPECT_EQ(read_file(docs + "/01-a.md"), "mine");
}

}  // namespace
}  // namespace vd
