#include "fs_commands/watch_commands.hpp"

#include "common/temp_files.hpp"
#include "fs_commands/watch_registry.hpp"
#include "project/project_check.hpp"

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
                   // Opening a project clears what killed saves left; a save of this program
                   // cannot be running, as it waits in the same page queue.
                   if (auto roots = resolve_docs_root(args.text(0)))
                       (void)remove_stale_temporary_files(roots->docs, true);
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
