#include <sys/stat.h>

#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "docs/docs_fixture.hpp"

namespace vd {
namespace {

using test::DocsProject;
using test::read_file;

class DocFiles : public DocsProject {};

TEST_F(DocFiles, ReadDocAnswersTheTextUnchanged) {
    files({{"01-a.md", "\xEF\xBB\xBF---\r\ntitle: x\r\n---\r\nbody \xC3\xA9\n"}});
    auto text = run("read_doc", {{"relPath", "01-a.md"}});
    ASSERT_TRUE(text.ok()) << text.error().text;
    EXPECT_EQ(*text, "\xEF\xBB\xBF---\r\ntitle: x\r\n---\r\nbody \xC3\xA9\n");
}

TEST_F(DocFiles, ReadDocRefusals) {
    files({{"bad.md", "\xFF\xFE"}, {"folder/", ""}});
    test::write_file(tmp / "project/outside.md", "secret");
    test::make_symlink(tmp / "project/outside.md", docs + "/link.md");
    ASSERT_EQ(::mkfifo((docs + "/pipe.md").c_str(), 0600), 0);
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
    files({{"01-a.md", "old text that is longer than the new one"}});
    ASSERT_EQ(::chmod((docs + "/01-a.md").c_str(), 0640), 0);
    auto saved = run("write_doc", {{"relPath", "01-a.md"}, {"content", "new"}});
    ASSERT_TRUE(saved.ok()) << saved.error().text;
    EXPECT_TRUE(saved->is_null());
    EXPECT_EQ(read_file(docs + "/01-a.md"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((docs + "/01-a.md").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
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
    const std::pair<std::string, std::string> cases[] = {
        {"../../x.md", "path escapes project docs root"},
        {"linkdir/x.md", "path escapes project docs root"},
        {"link.md", "path escapes project docs root"},
        {"missing/x.md", "parent dir not found: No such file or directory (os error 2)"},
        {"folder/.", "missing file name"},
        {"folder/..", "missing file name"},
        {"/", "no parent dir"},
        {"folder", "write failed: Is a directory (os error 21)"},
        {"pipe.md", "write failed: Invalid argument (os error 22)"},
    };
    for (const auto& [rel, text] : cases)
        EXPECT_EQ(error_of("write_doc", {{"relPath", rel}, {"content", "x"}}), text) << rel;
    EXPECT_EQ(read_file(tmp / "outside.md"), "outside");
    EXPECT_FALSE(path_exists(tmp / "outdir/x.md"));
}

}  // namespace
}  // namespace vd
