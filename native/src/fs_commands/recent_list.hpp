#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fs_commands/recent_entry.hpp"

namespace vd {

// The list holds at most this many entries, unless more of them are pinned.
inline constexpr size_t kRecentLimit = 20;

// Puts `entry` in front in place of every entry with its path; it stays pinned when the first of
// those was. A list grown past the limit keeps every pinned entry and as many of the newest
// unpinned ones as fit, in order.
void push_recent_entry(std::vector<RecentEntry>& entries, RecentEntry entry);

void remove_recent_path(std::vector<RecentEntry>& entries, const std::string& path);

// Every entry with `path`; the order stays.
void set_recent_pinned(std::vector<RecentEntry>& entries, const std::string& path, bool pinned);

}  // namespace vd
