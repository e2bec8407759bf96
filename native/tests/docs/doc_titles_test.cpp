#include <gtest/gtest.h>

#include "fs_commands/doc_titles.hpp"

namespace vd {
namespace {

TEST(DocTitles, TitleRulesInOrder) {
    struct Case {
        const char* name;
        const char* content;
        const char* title;
    };
    // The front-matter title and its way to the heading are cases of
    // tests/fixtures/front-matter-cases.json (front_matter_cases_test.cpp).
    const Case cases[] = {
        // First heading; "##", "#x" and a bare "#" are passed over.
        {"01-a", "intro\n## Sub\n#tag\n#\n   #   Real one   \nmore", "Real one"},
        // A "---" rule opens a skipped block even when it is not at the top.
        {"03-rule-page", "text\n\n---\n\n# Hidden heading\n", "Rule Page"},
        {"03-rule-page", "---\na\n---\n---\n# Later rule is ordinary\n", "Later rule is ordinary"},
        // File name.
        {"02-getting-started", "", "Getting Started"},
        {"index", "", "Index"},
        {"2024", "", "2024"},
        {"10x-foo", "", "Foo"},
        {"a--b", "", "A  B"},
        {"snake_case-x", "", "Snake_case X"},
        {"99999999999-big-number", "", "Big Number"},
        {"straße-ßig", "", "Straße SSig"},
        {"élan", "", "Élan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc_title(c.name, std::string_view(c.content)), c.title) << c.content;
    EXPECT_EQ(doc_title("01-only-name", std::nullopt), "Only Name");
}

TEST(DocTitles, StripMdSuffixRemovesEveryEnding) {
    EXPECT_EQ(strip_md_suffix("a/b.md.md"), "a/b");
    EXPECT_EQ(strip_md_suffix("a.mdx"), "a.mdx");
}

}  // namespace
}  // namespace vd
