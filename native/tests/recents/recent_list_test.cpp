/*
 * Checks the in-memory rules of the recent list: pushing, pinning, removing and the limit of 20
 * entries. Two helpers turn a string of letters into a list and back, so a case reads as text
 * before and text after. A push goes to the front, the cut falls on unpinned entries from the old
 * end, and paths match as exact text.
 */
#include <gtest/gtest.h>

#include "fs_commands/recent_list.hpp"

namespace vd {
namespace {

// A list written as one letter per entry, newest first: lower case unpinned, upper case pinned
// ("aBc": a, then pinned b, then c). Each letter names its own path.
std::vector<RecentEntry> list(std::string_view letters) {
    std::vector<RecentEntry> entries;
    for (const char letter : letters) {
        const bool pinned = letter >= 'A' && letter <= 'Z';
        const char lower = pinned ? static_cast<char>(letter - 'A' + 'a') : letter;
        entries.push_back(RecentEntry{std::string("/p/") + lower, "old", "2026-01-01", pinned});
    }
    return entries;
}

// The way back from list(). It reads the last character of the path and shifts it to upper case
// for a pinned entry, so it suits paths that end in a lower-case letter and needs a path that is
// not empty.
std::string letters(const std::vector<RecentEntry>& entries) {
    std::string out;
    for (const RecentEntry& entry : entries) {
        const char lower = entry.path.back();
        out.push_back(entry.pinned ? static_cast<char>(lower - 'a' + 'A') : lower);
    }
    return out;
}

TEST(RecentLimit, KeepsEveryPinnedEntryAndTheNewestUnpinnedOnes) {
    struct Case {
        const char* name;
        std::string before;
        char pushed;
        std::string after;
    };
    // Pinned entries count towards the 20 but are not cut, so they take places from the others.
    // With 3 pinned among 25, 20 - 3 = 17 unpinned stay and t to x go. With 20 pinned no place is
    // left, so the pushed z itself goes; with 22 the list stays longer than the limit.
    const std::vector<Case> cases = {
        {"short list grows", "abc", 'z', "zabc"},
        {"20 entries exactly are not cut", "abcdefghijklmnopqrs", 'z', "zabcdefghijklmnopqrs"},
        {"21st entry drops the oldest unpinned", "abcdefghijklmnopqrst", 'z',
         "zabcdefghijklmnopqrs"},
        {"oldest pinned survives the cut", "abcdefghijklmnopqrsT", 'z', "zabcdefghijklmnopqrT"},
        {"3 pinned among 25: 17 unpinned stay", "aBcdefGhijklmnOpqrstuvwx", 'z',
         "zaBcdefGhijklmnOpqrs"},
        {"20 pinned: a new unpinned entry is dropped at once", "ABCDEFGHIJKLMNOPQRST", 'z',
         "ABCDEFGHIJKLMNOPQRST"},
        {"22 pinned stay 22", "ABCDEFGHIJKLMNOPQRSTUV", 'z', "ABCDEFGHIJKLMNOPQRSTUV"},
        {"22 pinned and a pinned push: 23", "ABCDEFGHIJKLMNOPQRSTUV", 'Z',
         "ZABCDEFGHIJKLMNOPQRSTUV"},
        {"known path moves to the front", "abcd", 'c', "cabd"},
        {"a pinned path pushed unpinned stays pinned", "abCd", 'c', "Cabd"},
        {"an unpinned path pushed pinned becomes pinned", "abcd", 'C', "Cabd"},
    };
    for (const Case& c : cases) {
        auto entries = list(c.before);
        RecentEntry pushed = list(std::string(1, c.pushed)).front();
        pushed.display_name = "new";
        push_recent_entry(entries, pushed);
        EXPECT_EQ(letters(entries), c.after) << c.name;
    }
}

TEST(RecentLimit, PushTakesTheNewTextsAndRemovesEveryCopyOfThePath) {
    auto entries = list("abc");
    // A second, pinned copy at the old end: the push must remove it along with the first one.
    entries.push_back(RecentEntry{"/p/b", "duplicate", "2025", true});
    push_recent_entry(entries, RecentEntry{"/p/b", "Bee", "2026-12-15T12:00:00Z", false});
    // Only the first copy's pin counts, and it had none.
    EXPECT_EQ(letters(entries), "bac");
    EXPECT_EQ(entries[0].display_name, "Bee");
    EXPECT_EQ(entries[0].last_opened_at, "2026-12-15T12:00:00Z");
}

TEST(RecentLimit, PathsAreComparedAsExactText) {
    auto entries = std::vector<RecentEntry>{{"/Work/P", "", "", false}, {"/work/p/", "", "", true}};
    // Three spellings now stand side by side. The pin of /work/p/ does not pass to /work/p, and
    // the pin and removal that follow name spellings that no entry has, so they change nothing.
    push_recent_entry(entries, RecentEntry{"/work/p", "", "", false});
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].pinned);
    set_recent_pinned(entries, "/work/P", true);
    remove_recent_path(entries, "/work/p//");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, "/work/p");
    EXPECT_FALSE(entries[0].pinned);
    EXPECT_FALSE(entries[1].pinned);
    EXPECT_TRUE(entries[2].pinned);
}

TEST(RecentList, PinningKeepsTheOrderAndRemovingTakesEveryCopy) {
    auto entries = list("abcb");
    set_recent_pinned(entries, "/p/b", true);
    EXPECT_EQ(letters(entries), "aBcB");
    set_recent_pinned(entries, "/p/z", true);
    EXPECT_EQ(letters(entries), "aBcB");
    remove_recent_path(entries, "/p/b");
    EXPECT_EQ(letters(entries), "ac");
}

}  // namespace
}  // namespace vd
