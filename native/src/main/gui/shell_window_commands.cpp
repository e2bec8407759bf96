// The window commands of the command table; they need the running shell.
#include "main/gui/shell_app.hpp"

namespace vd {

// Each handler captures the shell by reference, so the shell has to outlive the table. The picker
// and project handlers pass on what the shell returns as it is, while the ones below them that
// return a Result turn a failure into the command's error and a success into JSON null.
void register_window_commands(CommandTable& table, Shell& shell) {
    table.add({"open_picker_window", {}, SyncHandler([&shell](const CommandArgs&, CommandContext&) {
                   return shell.open_picker_window();
               })});
    table.add({"open_project_window",
               {{"path", ArgKind::Text}},
               SyncHandler([&shell](const CommandArgs& args, CommandContext&) {
                   return shell.open_project_window(args.text(0));
               })});
    table.add({"open_updater_window",
               {},
               SyncHandler([&shell](const CommandArgs&, CommandContext&) -> Result<Json> {
                   auto opened = shell.open_updater_window();
                   if (!opened)
                       return std::move(opened).error();
                   return Json(nullptr);
               })});
    table.add({"cancel_update_download",
               {},
               SyncHandler([&shell](const CommandArgs&, CommandContext&) -> Result<Json> {
                   // Nothing comes back from this call, so the page gets null in any case and
                   // cannot tell from the reply whether a download was running.
                   shell.cancel_update_download();
                   return Json(nullptr);
               })});
    table.add({"show_current_window",
               {},
               SyncHandler([&shell](const CommandArgs&, CommandContext& context) -> Result<Json> {
                   // The window is taken from the context of the call, not from an argument, so
                   // the command acts on the caller's own label.
                   auto shown = shell.show_current_window(context.caller.label);
                   if (!shown)
                       return std::move(shown).error();
                   return Json(nullptr);
               })});
    table.add({"list_open_windows",
               {},
               SyncHandler([&shell](const CommandArgs&, CommandContext&) -> Result<Json> {
                   return shell.list_app_windows();
               })});
}

}  // namespace vd
