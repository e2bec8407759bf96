/*
 * Tests the rules that keep archive entries inside the destination, and the extractor on archives
 * built for each case. The rule tests pass plain names and link targets without touching the disk.
 * The extraction tests write an archive into a temporary folder, unpack it below that folder, and
 * then look both at the result and at the places where an escaped file would land.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "archive_builder.hpp"
#include "common/paths.hpp"
#include "node_install/archive_extract.hpp"
#include "node_install/entry_rules.hpp"
#include "support/temp_dir.hpp"

namespace vd {
namespace {

using test::ArchiveFormat;
using test::build_archive;
using test::FixtureEntry;
using E = FixtureEntry;

TEST(EntryRules, LinkTargetsMustStayInsideAndOnlyDescendAfterClimbing) {
    struct Case {
        // The link's own path in components; its target counts from the folder holding it. For
        // {"top", "x"} that is top, so "../other/file" climbs once, to the destination itself,
        // while "../../outside" climbs once too often.
        std::vector<std::string> link;
        const char* target;
        bool allowed;
    };
    const Case cases[] = {
        {{"top", "bin", "npm"}, "../lib/node_modules/npm/bin/npm-cli.js", true},
        {{"top", "bin", "npm"}, "./npm-cli.js", true},
        {{"top", "x"}, "../other/file", true},  // still inside the destination
        {{"top", "x"}, "../../outside", false},
        {{"x"}, "..", false},
        {{"top", "x"}, "/etc/passwd", false},
        {{"top", "x"}, "", false},
        // Lexically inside, but a ".." after a name can climb out through another link.
        {{"top", "x"}, "sub/../../y", false},
        {{"a", "b", "c"}, "up/..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_link_target(c.link, c.target).ok(), c.allowed) << c.target;
}

// Empty and "." components are dropped, but a ".." refuses the name even where it would stay
// inside, as in "top/..".
TEST(EntryRules, EntryNamesAreRelativeWithoutParentComponents) {
    EXPECT_EQ(entry_components("./top//bin/./npm").value(),
              (std::vector<std::string>{"top", "bin", "npm"}));
    // "./" names the destination itself and succeeds with no components, whereas an empty name is
    // an error.
    EXPECT_TRUE(entry_components("./").value().empty());
    for (const char* name : {"/etc/x", "../x", "top/../../x", "top/..", ""})
        EXPECT_FALSE(entry_components(name).ok()) << name;
}

// The destination lies three folders below the temporary base, so an entry that climbs out would
// still land where the test can see it. `base` must stay the first member, because the other two
// are initialised from it.
struct Extraction {
    test::TempDir base;
    std::string root = base / "home/.verdalune/node";
    std::string archive = base / "archive";

    // Does not create `root`: in the unpacking test extract_archive has to make it.
    Status run(const std::vector<FixtureEntry>& entries,
               ArchiveFormat format = ArchiveFormat::TarXz) {
        test::write_file(archive, build_archive(entries, format));
        return extract_archive(archive, root);
    }
};

TEST(ExtractArchive, UnpacksFilesFoldersModesAndInsideLinks) {
    for (ArchiveFormat format : {ArchiveFormat::TarXz, ArchiveFormat::Zip}) {
        Extraction x;
        ASSERT_TRUE(x.run(test::runtime_entries(), format).ok());
        const std::string top = x.root + "/node-v22.13.0-linux-x64";
        // Reading bin/npm follows the link, so the right content shows that its target was
        // unpacked too. The lstat below does not follow it and tells a real link from a copied
        // file.
        EXPECT_EQ(test::read_file(top + "/bin/npm"), "#!/usr/bin/env node\necho 10.9.2\n");
        struct stat st {};
        ASSERT_EQ(::lstat((top + "/bin/npm").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        ASSERT_EQ(::stat((top + "/bin/node").c_str(), &st), 0);
        EXPECT_TRUE(st.st_mode & S_IXUSR);
        // Unpacking again over the result succeeds.
        EXPECT_TRUE(extract_archive(x.archive, x.root).ok());
    }
}

TEST(ExtractArchive, RefusesEntriesThatWouldLeaveTheDestination) {
    const std::string top = "node-v22.13.0-linux-x64/";
    struct Case {
        const char* what;
        std::vector<FixtureEntry> entries;
        ArchiveFormat format = ArchiveFormat::TarXz;
    };
    // In "link chain", the target of c reads as top/a when taken as text. But up already leads to
    // the top folder, so the two ".." after it would end above the destination. In "hard link to a
    // link", moved would share up's "../.." one level higher than intended, two folders up from
    // top, which is also outside.
    const std::vector<Case> cases = {
        {"absolute name", {{"/tmp/vd-escape-abs", E::File, "x"}}},
        {"parent components", {{top + "../../../escaped", E::File, "x"}}},
        {"parent components in zip", {{"../../escaped", E::File, "x"}}, ArchiveFormat::Zip},
        {"absolute link", {{top + "etc", E::Symlink, "/etc"}}},
        {"link out", {{top + "out", E::Symlink, "../../../escaped"}}},
        {"link out in zip", {{"out", E::Symlink, "../../escaped"}}, ArchiveFormat::Zip},
        {"link chain",
         {{top + "a/b/", E::Dir},
          {top + "a/b/up", E::Symlink, "../.."},
          {top + "c", E::Symlink, "a/b/up/../.."}}},
        {"write through a link",
         {{top + "sub/", E::Dir},
          {top + "lnk", E::Symlink, "sub"},
          {top + "lnk/file", E::File, "x"}}},
        {"hard link out", {{top + "h", E::Hardlink, "../../../escaped"}}},
        {"hard link to a link",
         {{top + "a/b/", E::Dir},
          {top + "a/b/up", E::Symlink, "../.."},
          {top + "moved", E::Hardlink, top + "a/b/up"}}},
        {"device", {{top + "null", E::CharDevice}}},
        {"fifo", {{top + "pipe", E::Fifo}}},
    };
    for (const Case& c : cases) {
        Extraction x;
        // The folders exist beforehand, so a climbing path would resolve and an escape could
        // really create a file.
        test::make_dirs(x.root);
        const Status result = x.run(c.entries, c.format);
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.error().text.rfind("unzip: ", 0), 0u)
            << c.what << ": " << result.error().text;
        // From the top folder, "../../../escaped" passes node and .verdalune and ends at
        // home/escaped. One level further up is checked as well.
        EXPECT_FALSE(path_exists(x.base / "escaped")) << c.what;
        EXPECT_FALSE(path_exists(x.base / "home/escaped")) << c.what;
        EXPECT_FALSE(path_exists("/tmp/vd-escape-abs")) << c.what;
        struct stat st {};
        // lstat also finds a link whose target is missing, so a leftover "moved" cannot go
        // unnoticed.
        EXPECT_NE(::lstat((x.root + "/" + top + "moved").c_str(), &st), 0) << c.what;
    }
}

TEST(ExtractArchive, FileAndFormatFailuresHaveTheirOwnPrefix) {
    Extraction x;
    // The prefix tells the stage that failed: "open archive" for a file that cannot be opened,
    // "open zip" for content that is no archive, and "unzip" for the refused entries above.
    auto missing = extract_archive(x.base / "no-such-archive", x.root);
    EXPECT_EQ(missing.error().text, "open archive: No such file or directory (os error 2)");
    test::write_file(x.archive, "this is not an archive at all, just some text\n");
    auto garbage = extract_archive(x.archive, x.root);
    ASSERT_FALSE(garbage.ok());
    EXPECT_EQ(garbage.error().text.rfind("open zip: ", 0), 0u) << garbage.error().text;
}

}  // namespace
}  // namespace vd
