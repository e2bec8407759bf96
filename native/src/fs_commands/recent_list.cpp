/*
 * Edits the recent list in place, where position stands for age: the front entry is the newest. An
 * entry is identified by its path, compared as exact text, so two spellings of one file are two
 * entries. Only a push adds entries, so trimming happens there alone.
 */
#include "fs_commands/recent_list.hpp"

#include <algorithm>

namespace vd {

void push_recent_entry(std::vector<RecentEntry>& entries, RecentEntry entry) {
    const auto same_path = [&](const RecentEntry& e) { return e.path == entry.path; };
    if (auto first = std::find_if(entries.begin(), entries.end(), same_path);
        first != entries.end()) {
        // Has to come before the erase, which drops the old entry together with its pin.
        entry.pinned = entry.pinned || first->pinned;
    }
    std::erase_if(entries, same_path);
    entries.insert(entries.begin(), std::move(entry));
    if (entries.size() <= kRecentLimit)
        return;
    const auto pinned = static_cast<size_t>(std::count_if(
        entries.begin(), entries.end(), [](const RecentEntry& e) { return e.pinned; }));
    // With 5 of 21 entries pinned the room is 15, so the last of the 16 unpinned ones goes. The
    // test for the limit keeps the unsigned subtraction from wrapping.
    size_t unpinned_room = pinned >= kRecentLimit ? 0 : kRecentLimit - pinned;
    std::vector<RecentEntry> kept;
    kept.reserve(pinned + unpinned_room);
    for (RecentEntry& e : entries) {
        if (e.pinned) {
            kept.push_back(std::move(e));
        } else if (unpinned_room > 0) {
            --unpinned_room;
            kept.push_back(std::move(e));
        }
    }
    entries = std::move(kept);
}

void remove_recent_path(std::vector<RecentEntry>& entries, const std::string& path) {
    std::erase_if(entries, [&](const RecentEntry& e) { return e.path == path; });
}

void set_recent_pinned(std::vector<RecentEntry>& entries, const std::string& path, bool pinned) {
    for (RecentEntry& entry : entries) {
        if (entry.path == path)
            entry.pinned = pinned;
    }
}

}  // namespace vd
