/*
 * Checks the order in which pages are listed, first pair by pair, then through the number parser,
 * then on a whole sorted list. Paths compare part by part: "index" comes first, then numbered
 * names by value, then the rest by bytes, and a page stands before its sub-pages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fs_commands/doc_order.hpp"

namespace vd {
namespace {

TEST(DocOrder, PairsCompareByClassNumberThenBytes) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // In "02-guides/01-setup" against "10-faq" the first parts already decide, 2 before 10, and
    // the deeper part is not needed. Equal paths must answer false both ways, because std::sort
    // requires a strict order.
    const Case cases[] = {
        {"index", "01-intro", true},  // index first
        {"01-intro", "index", false},
        {"index", "Aardvark", true},
        {"99-z", "alpha", true},  // numbered before unnumbered
        {"9-x", "10-x", true},    // by number, not text
        {"9-x", "99-z", true},
        {"100-b", "11-c", false},  // byte order would put 100 first
        {"01-b", "1-a", true},     // equal numbers: bytes, "0" < "1"
        {"1-a", "01-b", false},
        {"2", "2-a", true},       // prefix-shorter first
        {"Zeta", "alpha", true},  // upper-case before lower-case
        {"a", "a/b", true},       // a page before its sub-pages
        {"a/b", "a", false},
        {"a/z", "b", true},
        {"02-guides/01-setup", "10-faq", true},
        {"x", "x", false},  // equal is not less
        {"indexes", "index", false},
        {"4294967296-a", "1-a", true},  // overflow reads as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc_path_less(c.a, c.b), c.less) << c.a << " < " << c.b;
}

// 4294967295 is the largest 32-bit unsigned value. One more reads as 0, not as "no number", so
// such a name still sorts among the numbered ones. Only a name without a leading digit gives
// nullopt.
TEST(DocOrder, NumericPrefix) {
    EXPECT_EQ(split_numeric_prefix("07-a"), 7u);
    EXPECT_EQ(split_numeric_prefix("2024"), 2024u);
    EXPECT_EQ(split_numeric_prefix("4294967295x"), 4294967295u);
    EXPECT_EQ(split_numeric_prefix("4294967296"), 0u);
    EXPECT_EQ(split_numeric_prefix("99999999999999999999999-a"), 0u);
    EXPECT_EQ(split_numeric_prefix("a1"), std::nullopt);
    EXPECT_EQ(split_numeric_prefix(""), std::nullopt);
}

TEST(DocOrder, SortedFolderReadsInPageOrder) {
    std::vector<std::string> ids = {"notes",     "10-faq",   "02-guides/01-setup", "index",
                                    "02-guides", "01-intro", "100-last",           "9-nine"};
    std::sort(ids.begin(), ids.end(),
              [](const auto& a, const auto& b) { return doc_path_less(a, b); });
    EXPECT_EQ(ids, (std::vector<std::string>{"index", "01-intro", "02-guides", "02-guides/01-setup",
                                             "9-nine", "10-faq", "100-last", "notes"}));
}

}  // namespace
}  // namespace vd
