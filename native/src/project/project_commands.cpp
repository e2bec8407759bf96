/*
 * Adds the two project commands to the dispatch table, each a thin handler that passes its one
 * text argument on and turns the outcome into JSON.
 */
#include "project/project_commands.hpp"

#include "project/project_check.hpp"

namespace vd {

void register_project_commands(CommandTable& table) {
    table.add({"validate_project",
               {{"path", ArgKind::Text}},
               SyncHandler([](const CommandArgs& args, CommandContext&) -> Result<Json> {
                   auto info = validate_project(args.text(0));
                   // A folder that is no project is a normal answer, sent as JSON null and not as
                   // an error.
                   return info ? to_json(*info) : Json(nullptr);
               })});
    table.add({"init_docs",
               {{"projectRoot", ArgKind::Text}},
               SyncHandler([](const CommandArgs& args, CommandContext&) -> Result<Json> {
                   auto info = init_docs(args.text(0));
                   // Here, unlike above, failure reaches the caller as an error with its text.
                   if (!info)
                       return std::move(info).error();
                   return to_json(*info);
               }),
               RunsOn::PageQueue});
}

}  // namespace vd
