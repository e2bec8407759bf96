#include "fs_commands/recent_entry.hpp"

#include <set>

#include "common/utf8.hpp"
#include "dispatch/command_args.hpp"

namespace vd {
namespace {

std::string invalid_type(const Json& found, const char* expected) {
    return "invalid type: " + describe_found_value(found) + ", expected " + expected;
}

}  // namespace

Json to_json(const RecentEntry& entry) {
    return Json{{"path", entry.path},
                {"display_name", entry.display_name},
                {"last_opened_at", entry.last_opened_at},
                {"pinned", entry.pinned}};
}

Json to_json(const std::vector<RecentEntry>& entries) {
    Json list = Json::array();
    for (const RecentEntry& entry : entries)
        list.push_back(to_json(entry));
    return list;
}

Result<RecentEntry, std::string> read_recent_entry(const Json& object) {
    if (!object.is_object())
        return invalid_type(object, "struct RecentEntry");
    RecentEntry entry;
    bool has_path = false, has_display_name = false, has_last_opened_at = false;
    // Members in the order given: the first mistyped one answers.
    for (const auto& [key, value] : object.items()) {
        std::string* text = nullptr;
        if (key == "path") {
            text = &entry.path;
            has_path = true;
        } else if (key == "display_name") {
            text = &entry.display_name;
            has_display_name = true;
        } else if (key == "last_opened_at") {
            text = &entry.last_opened_at;
            has_last_opened_at = true;
        } else if (key == "pinned") {
            if (!value.is_boolean())
                return invalid_type(value, "a boolean");
            entry.pinned = value.get<bool>();
            continue;
        } else {
            continue;
        }
        if (!value.is_string())
            return invalid_type(value, "a string");
        *text = value.get<std::string>();
    }
    if (!has_path)
        return std::string("missing field `path`");
    if (!has_display_name)
        return std::string("missing field `display_name`");
    if (!has_last_opened_at)
        return std::string("missing field `last_opened_at`");
    return entry;
}

std::string recents_file_text(const std::vector<RecentEntry>& entries) {
    // dump(2) writes exactly the file's layout: "[]" for an empty array, `"key": value` lines,
    // JSON escapes for control characters and every other character as it is.
    return to_json(entries).dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::vector<RecentEntry>> parse_recents_file(std::string_view text) {
    // The JSON parser would skip a byte-order mark; the file never has one.
    if (!is_valid_utf8(text) || text.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;
    // The parser keeps one of two equal keys silently, so repeats are caught while it reads:
    // the containers open at each point, and the member names seen in each open object.
    std::vector<std::optional<std::set<std::string>>> open;
    bool repeated = false;
    auto watch_keys = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open.emplace_back(std::set<std::string>());
                break;
            case Json::parse_event_t::array_start:
                open.emplace_back(std::nullopt);
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!open.empty())
                    open.pop_back();
                break;
            case Json::parse_event_t::key:
                // Only an entry's own members; the values of ignored members are not looked at.
                if (open.size() == 2 && !open[0] && open[1] &&
                    !open[1]->insert(parsed.get<std::string>()).second) {
                    repeated = true;
                }
                break;
            case Json::parse_event_t::value:
                break;
        }
        return true;
    };
    const Json document = Json::parse(text, watch_keys, /*allow_exceptions=*/false);
    if (document.is_discarded() || repeated || !document.is_array())
        return std::nullopt;
    std::vector<RecentEntry> entries;
    entries.reserve(document.size());
    for (const Json& item : document) {
        auto entry = read_recent_entry(item);
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(entry).value());
    }
    return entries;
}

}  // namespace vd
