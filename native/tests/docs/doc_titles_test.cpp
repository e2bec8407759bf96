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
    const Case cases[] = {
        // Front matter wins.
        {"01-a", "---\ntitle: Plain\n---\n# Heading\n", "Plain"},
        {"01-a", "---\ntitle: \"Say \\\"hi\\\"\"\n---\n", "Say \"hi\""},
        {"01-a", "---\ntitle: \"C:\\\\dir\"\n---\n", "C:\\dir"},
        {"01-a", "---\ntitle: 'single'\n---\n", "single"},
        {"01-a", "---\ntitle: plain \\\" kept\n---\n", "plain \\\" kept"},  // not double-quoted
        {"01-a", "\xEF\xBB\xBF---\r\ntitle: With BOM\r\n---\r\n", "With BOM"},
        {"01-a", "---\nmeta:\n  title: Nested counts\n---\n", "Nested counts"},
        // An empty front-matter title falls through to the heading.
        {"01-a", "---\ntitle: \"\"\n---\n# From heading\n", "From heading"},
        // First heading; "##", "#x" and a bare "#" are passed over.
        {"01-a", "intro\n## Sub\n#tag\n#\n   #   Real one   \nmore", "Real one"},
        {"01-a", "---\nicon: x\n---\n# After block\n", "After block"},
        {"01-a", "\xEF\xBB\xBF---\nicon: x\n---\n# After BOM block\n", "After BOM block"},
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

TEST(DocTitles, FrontMatterFieldNeedsAClosedBlockAtTheStart) {
    EXPECT_EQ(front_matter_field("---\nicon: rocket\n---\n", "icon"), "rocket");
    EXPECT_EQ(front_matter_field("---\nicon: rocket\n---more", "icon"), "rocket");
    EXPECT_EQ(front_matter_field("---\nicon: rocket\n", "icon"), std::nullopt);
    EXPECT_EQ(front_matter_field("\n---\nicon: rocket\n---\n", "icon"), std::nullopt);
    EXPECT_EQ(front_matter_field("---\nIcon: rocket\n---\n", "icon"), std::nullopt);
    EXPECT_EQ(front_matter_field("---\nicons: x\nicon: \n icon: 'b'\n---\n", "icon"), "b");
}

TEST(DocTitles, StripMdSuffixRemovesEveryEnding) {
    EXPECT_EQ(strip_md_suffix("a/b.md.md"), "a/b");
    EXPECT_EQ(strip_md_suffix("a.mdx"), "a.mdx");
}

}  // namespace
}  // namespace vd
