#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "fs_commands/recent_entry.hpp"

namespace vd {

// <per-user folder>/docs-app/recent.json; its folder is made on the way (a failure to make it
// shows later, when the file is read or written). None without a home folder.
std::optional<std::string> recent_file_path();

struct LoadedRecents {
    std::vector<RecentEntry> entries;
    // The bytes of a file that exists but does not read as a list; kept aside before the file
    // is replaced.
    std::optional<std::string> unreadable_content;
};

// A missing or damaged file, or no home folder, reads as the empty list.
LoadedRecents load_recents();

// Replaces the file atomically with `entries`, after copying a damaged former content to
// "recent.json.bak". "no home dir", or the I/O error's text; the file then keeps its content.
Status save_recents(const std::vector<RecentEntry>& entries, const LoadedRecents& loaded);

}  // namespace vd
