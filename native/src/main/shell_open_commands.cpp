// The opener's command: files inside a docs root that pages link to, handed to the desktop.
#include "fs_commands/reveal.hpp"
#include "main/local_file_open.hpp"
#include "main/shell_app.hpp"
#include "platform/gui/opener.hpp"

namespace vd {

// plan_local_file_open decides whether and how the path may be opened; from there on only the
// plan's path is used, never the argument.
Result<Json> Shell::open_local_file(const std::string& path) {
    auto plan = plan_local_file_open(path);
    if (!plan)
        return fail("open " + path + ": " + plan.error().text);
    if (plan->action == LocalFileAction::Reveal) {
        // Under automation the path is recorded and success is answered, so no file manager
        // starts. The open branch below does the same with the URI.
        if (options_.automation) {
            recorded_revealed_.push_back(plan->path);
            return Json(nullptr);
        }
        return reveal_path(plan->path);
    }
    const std::string uri = file_uri(plan->path);
    if (options_.automation) {
        recorded_opened_.push_back(uri);
        return Json(nullptr);
    }
    auto opened = open_with_default_handler(uri);
    if (!opened)
        return std::move(opened).error();
    return Json(nullptr);
}

// The handler holds the shell by reference, so the shell must outlive the table.
void register_opener_commands(CommandTable& table, Shell& shell) {
    table.add({"open_local_file",
               {{"path", ArgKind::Text}},
               SyncHandler([&shell](const CommandArgs& args, CommandContext&) {
                   return shell.open_local_file(args.text(0));
               })});
}

}  // namespace vd
