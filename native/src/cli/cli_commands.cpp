/*
 * Fills the command table with rows that join a command name and its argument list to a function
 * doing the work. Short queries and account commands return their result from a handler marked for
 * a worker. The two installations instead receive a completion and pass it on, so their answer can
 * come after the handler has returned. They also get the context's event sink for reporting on the
 * way.
 */
#include "cli/cli_commands.hpp"

#include "cli/cli_install.hpp"
#include "cli/manual_install.hpp"
#include "cli/npm.hpp"
#include "cli/tool_commands.hpp"
#include "node_install/node_install.hpp"

namespace vd {
namespace {

// A row for a command without arguments that runs the tool or npm, on a worker of its own.
CommandSpec worker_row(std::string name, std::function<Result<Json>()> run) {
    // The function is moved into the handler, which then owns it for as long as the row exists.
    return {
        std::move(name),
        {},
        SyncHandler([run = std::move(run)](const CommandArgs&, CommandContext&) { return run(); }),
        RunsOn::Worker};
}

}  // namespace

void register_cli_commands(CommandTable& table) {
    // The explicit Result<Json> gives the lambda the return type that worker_row expects.
    table.add(worker_row("cli_npm_status", [] { return Result<Json>(npm_status()); }));
    table.add(worker_row("cli_manual_install", [] { return Result<Json>(manual_install()); }));
    table.add({"cli_install_node",
               {},
               TaskHandler([](const CommandArgs&, CommandContext& context,
                              std::shared_ptr<Completion> done) {
                   start_node_install(context.events, std::move(done));
               })});
    // Answers null at once, whether or not an installation was running.
    table.add({"cli_cancel_node_install", {}, SyncHandler([](const CommandArgs&, CommandContext&) {
                   cancel_node_install();
                   return Result<Json>(Json(nullptr));
               })});
    table.add({"cli_install",
               {},
               TaskHandler([](const CommandArgs&, CommandContext& context,
                              std::shared_ptr<Completion> done) {
                   start_cli_install(context.events, std::move(done));
               })});
    table.add(worker_row("cli_version", [] { return Result<Json>(cli_version()); }));
    table.add(worker_row("cli_whoami", [] { return Result<Json>(cli_whoami()); }));
    table.add(worker_row("cli_login", [] { return cli_login(); }));
    table.add(worker_row("cli_logout", [] { return cli_logout(); }));
    table.add(worker_row("cli_repo_list", [] { return cli_repo_list(); }));
    // Arguments are read by position, so text(0) is repoId and text(1) is parentDir; reordering
    // this list means changing the handler too.
    table.add({"cli_repo_clone",
               {{"repoId", ArgKind::Text}, {"parentDir", ArgKind::Text}},
               SyncHandler([](const CommandArgs& args, CommandContext&) {
                   return cli_repo_clone(args.text(0), args.text(1));
               }),
               RunsOn::Worker});
}

}  // namespace vd
