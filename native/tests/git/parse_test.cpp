/*
 * Feeds hand-written git output to the parsers and checks the result, so no repository is needed.
 * Status and log text is split at NUL bytes, which leaves spaces, quotes, arrows and tabs inside
 * their field. The remaining tests map repository paths to docs and project paths and check the
 * arguments built for git log.
 */
#include <gtest/gtest.h>

#include "git/git_history.hpp"
#include "git/git_status_parse.hpp"

namespace vd {
namespace {

using namespace std::string_literals;

TEST(PorcelainZ, OddNamesAndRenamesAreEntriesOfTheirOwn) {
    // The s suffix keeps the embedded NULs; a plain literal converted to std::string would end at
    // the first one.
    const std::string output =
        "M  .project/docs/with space.md\0"s
        "?? .project/docs/a -> b.md\0"s
        "R  .project/docs/new \"q\".md\0.project/docs/old.md\0"s
        "C  copy.md\0M  looks-like-an-entry.md\0"s
        " M .project/docs/caf\xC3\xA9.md\0"s
        "UU x\0"s
        "ab\0"s;
    const std::vector<PorcelainEntry> entries = parse_porcelain_z(output);
    // The trailing "ab" is too short for a two-letter code, a space and a path, so it is dropped
    // and six entries remain.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].path, ".project/docs/with space.md");
    EXPECT_EQ(entries[1].code, "??");
    EXPECT_EQ(entries[1].path, ".project/docs/a -> b.md");
    EXPECT_EQ(entries[2].path, ".project/docs/new \"q\".md");
    EXPECT_EQ(entries[2].former_path, ".project/docs/old.md");
    // A former path that looks like a status entry is still the copy's former path.
    EXPECT_EQ(entries[3].path, "copy.md");
    EXPECT_EQ(entries[3].former_path, "M  looks-like-an-entry.md");
    EXPECT_EQ(entries[4].code, " M");
    EXPECT_EQ(entries[4].path, ".project/docs/caf\xC3\xA9.md");
    EXPECT_EQ(entries[5].code, "UU");
    EXPECT_FALSE(entries[5].former_path.has_value());
}

TEST(PorcelainZ, UnmergedCodes) {
    for (const char* code : {"UU", "AA", "DD", "DU", "UD", "AU", "UA"})
        EXPECT_TRUE(is_unmerged_code(code)) << code;
    for (const char* code : {"M ", " M", "??", "A ", "R ", "U", "UUU"})
        EXPECT_FALSE(is_unmerged_code(code)) << code;
}

TEST(ProjectPaths, TopRelativePathsSeenFromASubfolderProject) {
    EXPECT_EQ(docs_relative(".project/docs/a/b.md", ""), "a/b.md");
    EXPECT_EQ(docs_relative("sub/dir/.project/docs/a.md", "sub/dir/"), "a.md");
    EXPECT_FALSE(docs_relative(".project/docs/a.md", "sub/").has_value());
    EXPECT_FALSE(docs_relative(".project/docs2/a.md", "").has_value());
    EXPECT_FALSE(docs_relative(".project/docs", "").has_value());

    EXPECT_EQ(project_relative("src/main.c", ""), "src/main.c");
    EXPECT_EQ(project_relative("sub/dir/notes.txt", "sub/dir/"), "notes.txt");
    // One .. per folder of sub/dir/ climbs to the top, then the whole path follows; the shared
    // sub/ is not shortened away.
    EXPECT_EQ(project_relative("sub/other.txt", "sub/dir/"), "../../sub/other.txt");
}

// Fields once came tab-separated: an author name holding a tab shifted the date into the author.
TEST(LogRecords, NoTextShiftsAField) {
    using namespace std::string_literals;
    // The NUL before the year is spelled \000 because an octal escape takes up to three digits:
    // \02024 would be the character \020 followed by 24.
    const std::string output =
        "aaaa\0aa\0Ann\tAuthor\0002024-01-02T03:04:05+01:00\0Subject\twith\ttabs\0"s
        "bbbb\0bb\0B\xC3\xBC\0002024-01-01T00:00:00Z\0"s;
    const std::vector<CommitInfo> commits = parse_log_records(output);
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[0], (CommitInfo{"aaaa", "aa", "Ann\tAuthor", "2024-01-02T03:04:05+01:00",
                                      "Subject\twith\ttabs"}));
    EXPECT_EQ(commits[1].author, "B\xC3\xBC");
    // This record ends right after the date's NUL, so its fifth field is empty but present, unlike
    // the cut-short text below with three fields.
    EXPECT_EQ(commits[1].message, "");
    EXPECT_EQ(
        serialize_commit_info(commits[1]).dump(),
        R"({"sha":"bbbb","short_sha":"bb","author":"Bü","date":"2024-01-01T00:00:00Z","message":""})");
    EXPECT_TRUE(parse_log_records("cccc\0cc\0C"s).empty());  // cut short
    EXPECT_TRUE(parse_log_records("").empty());
}

TEST(LogLines, Limits) {
    EXPECT_EQ(
        log_arguments(std::nullopt, std::nullopt),
        (std::vector<std::string>{"log", "-z", "--pretty=format:%H%x00%h%x00%an%x00%aI%x00%s", "-n20"}));
    // Zero is a real limit, kept apart from a missing one, which becomes 20; 1000 is cut to 500.
    EXPECT_EQ(log_arguments(std::nullopt, 0).back(), "-n0");
    EXPECT_EQ(log_arguments(std::nullopt, 1000).back(), "-n500");
    EXPECT_EQ(log_arguments("guide/a b.md", 3),
              (std::vector<std::string>{"log", "-z", "--pretty=format:%H%x00%h%x00%an%x00%aI%x00%s",
                                        "-n3", "--", ".project/docs/guide/a b.md"}));
}

}  // namespace
}  // namespace vd
