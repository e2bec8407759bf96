#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// One recently opened project, as the start screen and the Open Recent menu list it.
struct RecentEntry {
    std::string path;  // compared as exact text
    std::string display_name;
    std::string last_opened_at;  // written by the page, never interpreted here
    bool pinned = false;
};

// {"path", "display_name", "last_opened_at", "pinned"}, in that order.
Json to_json(const RecentEntry& entry);
Json to_json(const std::vector<RecentEntry>& entries);

// Reads one entry object: the three text members are required, "pinned" is optional (false),
// other members are ignored. The error is the cause text of an argument error, as in
// "missing field `path`" or "invalid type: integer `5`, expected a string".
Result<RecentEntry, std::string> read_recent_entry(const Json& object);

// The file's text: two-space indented, keys in order, "[]" when empty, no final line feed.
std::string recents_file_text(const std::vector<RecentEntry>& entries);

// Strict: a JSON array of entry objects and nothing after it but white space. None for anything
// else, including a member given twice in an entry and a single bad entry.
std::optional<std::vector<RecentEntry>> parse_recents_file(std::string_view text);

}  // namespace vd
