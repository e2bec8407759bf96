#include "fs_commands/recent_commands.hpp"

#include "common/event_names.hpp"
#include "fs_commands/recent_entry.hpp"
#include "fs_commands/recent_list.hpp"
#include "fs_commands/recent_store.hpp"

namespace vd {
namespace {

// Loads the list, lets `change` edit it, saves it and tells the listeners (the Open Recent menu).
// Nothing is raised when the save fails.
template <class Change>
Result<Json> change_recents(CommandContext& context, Change change) {
    LoadedRecents loaded = load_recents();
    change(loaded.entries);
    if (auto saved = save_recents(loaded.entries, loaded); !saved)
        return std::move(saved).error();
    try {
        context.events.emit(event_name::kRecentsChanged, Json(nullptr));
    } catch (...) {
        // Only exhausted memory throws here, after the list was saved: answering a failure would
        // report a saved change as lost. Open Recent then shows the old list until the next
        // change, which rebuilds it from the file.
    }
    return to_json(loaded.entries);
}

std::optional<std::string> check_recent_entry(const Json& object) {
    auto entry = read_recent_entry(object);
    if (!entry)
        return std::move(entry).error();
    return std::nullopt;
}

}  // namespace

void register_recent_commands(CommandTable& table) {
    table.add(
        {"list_recent", {}, SyncHandler([](const CommandArgs&, CommandContext&) -> Result<Json> {
             return to_json(load_recents().entries);
         })});
    table.add({"push_recent",
               {{"entry", ArgKind::RecentEntry, check_recent_entry}},
               SyncHandler([](const CommandArgs& args, CommandContext& context) -> Result<Json> {
                   auto entry = read_recent_entry(args.json(0));
                   if (!entry)
                       return fail(entry.error());
                   return change_recents(context, [&](std::vector<RecentEntry>& entries) {
                       push_recent_entry(entries, std::move(entry).value());
                   });
               })});
    table.add({"remove_recent",
               {{"path", ArgKind::Text}},
               SyncHandler([](const CommandArgs& args, CommandContext& context) -> Result<Json> {
                   return change_recents(context, [&](std::vector<RecentEntry>& entries) {
                       remove_recent_path(entries, args.text(0));
                   });
               })});
    table.add({"set_pinned",
               {{"path", ArgKind::Text}, {"pinned", ArgKind::Flag}},
               SyncHandler([](const CommandArgs& args, CommandContext& context) -> Result<Json> {
                   return change_recents(context, [&](std::vector<RecentEntry>& entries) {
                       set_recent_pinned(entries, args.text(0), args.flag(1));
                   });
               })});
}

}  // namespace vd
