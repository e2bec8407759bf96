/*
 * Checks how uploaded assets are decoded, named, stored and listed. The decoder and the name rule
 * are tested as plain functions, then the `write_asset` and `list_assets` commands run against a
 * project's docs folder, where files land in `_assets` under a millisecond time and the cleaned
 * name. The last tests cover what must not happen: replacing a stored file, leaving a folder after
 * bad input, or following a link out of the docs root.
 */
#include <gtest/gtest.h>

#include <regex>

#include "common/paths.hpp"
#include "docs/docs_fixture.hpp"
#include "fs_commands/assets.hpp"
#include "fs_commands/base64.hpp"

namespace vd {
namespace {

using test::DocsProject;
using test::read_file;

TEST(Base64, DecodesStrictStandardBase64) {
    const std::pair<const char*, const char*> good[] = {
        {"", ""}, {"YQ==", "a"}, {"YWI=", "ab"}, {"YWJj", "abc"}, {"+/8=", "\xFB\xFF"}};
    for (const auto& [text, bytes] : good) {
        auto decoded = decode_base64(text);
        ASSERT_TRUE(decoded.ok()) << text << ": " << decoded.error().text;
        EXPECT_EQ(*decoded, bytes) << text;
    }
    // The expected texts fix which fault wins. "YW Jj" has five characters but reports the space,
    // so a bad byte outranks a bad length; "YQ=" reports its length, not its padding. In "YR=="
    // the R is 17, binary 010001: two bits complete the byte and the remaining 0001 must be zero,
    // so it is refused where "YQ==" is taken.
    const std::pair<const char*, const char*> bad[] = {
        {"YQ", "invalid length 2 (not a multiple of 4; padding missing?)"},
        {"YWJ", "invalid length 3 (not a multiple of 4; padding missing?)"},
        {"YQ=", "invalid length 3 (not a multiple of 4; padding missing?)"},
        {"YW!j", "invalid byte 0x21 at offset 2"},
        {"YW Jj", "invalid byte 0x20 at offset 2"},
        {"YW-j", "invalid byte 0x2D at offset 2"},  // URL-safe alphabet is not accepted
        {"Y===", "invalid padding at offset 1"},
        {"YQ==YWJj", "invalid padding at offset 2"},
        {"YQ=a", "invalid padding at offset 2"},
        {"YR==", "invalid last symbol at offset 1"},
    };
    for (const auto& [text, error] : bad) {
        auto decoded = decode_base64(text);
        ASSERT_FALSE(decoded.ok()) << text;
        EXPECT_EQ(decoded.error().text, error) << text;
    }
}

// Replacement counts characters, not bytes: the six bytes of "é😀" become two underscores. Dots
// stay but separators go, so "../a" turns into one name, and an empty name gets a fallback.
TEST(AssetNames, SanitizeKeepsOneUnderscorePerCharacter) {
    EXPECT_EQ(sanitize_asset_name("Screen Shot 2024.png"), "Screen_Shot_2024.png");
    EXPECT_EQ(sanitize_asset_name("../a/b\\c:d.png"), ".._a_b_c_d.png");
    EXPECT_EQ(sanitize_asset_name("日本語"), "___");
    EXPECT_EQ(sanitize_asset_name("é😀.gif"), "__.gif");
    EXPECT_EQ(sanitize_asset_name(""), "untitled");
}

class Assets : public DocsProject {};

TEST_F(Assets, FirstUploadCreatesTheFolderAndListsInByteOrder) {
    // Before the first upload there is no `_assets` folder, and listing must answer an empty list
    // rather than an error.
    auto empty = run("list_assets");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->dump(), "[]");
    auto first = run("write_asset", {{"filename", "Screen Shot 2024.png"}, {"base64", "aGk="}});
    ASSERT_TRUE(first.ok()) << first.error().text;
    const std::string stored = *first;
    EXPECT_TRUE(std::regex_match(stored, std::regex("_assets/[0-9]{13}-Screen_Shot_2024\\.png")))
        << stored;
    EXPECT_EQ(read_file(docs + "/" + stored), "hi");
    auto second = run("write_asset", {{"filename", "a.png"}, {"base64", ""}});
    // A folder and a symlink are planted beside the uploads; the listing must leave both out.
    test::make_dirs(docs + "/_assets/sub");
    test::make_symlink(docs + "/01-x.md", docs + "/_assets/zz-link");
    auto listed = run("list_assets");
    ASSERT_TRUE(listed.ok());
    std::vector<std::string> expected{stored, std::string(*second)};
    // std::string compares by bytes, which is the order the command must answer in, whatever the
    // upload order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(*listed, Json(expected));
}

TEST_F(Assets, SameMillisecondNeverReplacesAStoredFile) {
    // A stopped clock gives both uploads the same time and name. The second must move on to the
    // next free number, 1700000000001, and leave the first file's bytes alone.
    const MillisClock frozen = [] { return std::uint64_t{1700000000000}; };
    auto a = write_asset(root, "x.png", "YQ==", frozen);
    auto b = write_asset(root, "x.png", "Yg==", frozen);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(*a, "_assets/1700000000000-x.png");
    EXPECT_EQ(*b, "_assets/1700000000001-x.png");
    EXPECT_EQ(read_file(docs + "/_assets/1700000000000-x.png"), "a");
    EXPECT_EQ(read_file(docs + "/_assets/1700000000001-x.png"), "b");
}

TEST_F(Assets, BadBase64WritesNothingAndIsCheckedFirst) {
    // The project folder does not exist either, yet the base64 error is the one reported, so
    // decoding comes before the project is looked up.
    auto bad = test::call("write_asset",
                          Json{{"projectRoot", tmp / "nope"}, {"filename", "a"}, {"base64", "YQ"}});
    EXPECT_EQ(bad.error().text,
              "invalid base64: invalid length 2 (not a multiple of 4; padding missing?)");
    EXPECT_EQ(error_of("write_asset", {{"filename", "a"}, {"base64", "Y!=="}}),
              "invalid base64: invalid byte 0x21 at offset 1");
    EXPECT_FALSE(path_exists(docs + "/_assets"));
}

TEST_F(Assets, AssetsLinkOutOfTheDocsRootIsConfinedBothWays) {
    test::write_file(tmp / "outside/private.txt", "secret");
    // `_assets` itself is the link here. Writing is refused with an error, while listing answers
    // an empty list and does not reveal `private.txt`.
    test::make_symlink(tmp / "outside", docs + "/_assets");
    EXPECT_EQ(error_of("write_asset", {{"filename", "a"}, {"base64", "YQ=="}}),
              "assets path escapes docs root");
    auto listed = run("list_assets");
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed->dump(), "[]");
}

TEST_F(Assets, AssetsThatIsAFileFailsToCreate) {
    files({{"_assets", "not a folder"}});
    EXPECT_EQ(error_of("write_asset", {{"filename", "a"}, {"base64", "YQ=="}}),
              "mkdir failed: File exists (os error 17)");
}

}  // namespace
}  // namespace vd
