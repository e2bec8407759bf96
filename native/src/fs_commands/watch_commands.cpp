#include "fs_commands/watch_commands.hpp"

#include "fs_commands/watch_registry.hpp"

namespace vd {
namespace {

Result<Json> null_or_error(Status status) {
    if (!status)
        return std::move(status).error();
    return Json(nullptr);
}

}  // namespace

void register_watch_commands(CommandTable& table) {
    table.add({"watch_project",
               {{"projectRoot", ArgKind::Text}},
               SyncHandler([](const CommandArgs& args, CommandContext& context) -> Result<Json> {
                   return null_or_error(
                       watch_project(watcher_registry(), args.text(0), context.events));
               }),
               RunsOn::PageQueue});
    table.add({"unwatch_project",
               {{"projectRoot", ArgKind::Text}},
               SyncHandler([](const CommandArgs& args, CommandContext&) -> Result<Json> {
                   return null_or_error(unwatch_project(watcher_registry(), args.text(0)));
               }),
               RunsOn::PageQueue});
}

}  // namespace vd
