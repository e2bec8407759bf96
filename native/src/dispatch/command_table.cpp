/*
 * Gathers the core commands by handing one local table to each subsystem's register function in
 * turn and returning it; command names must stay unique across all seven, since lookup goes by
 * exact name.
 */
#include "dispatch/command_table.hpp"

#include "cli/cli_commands.hpp"
#include "fs_commands/docs_commands.hpp"
#include "fs_commands/move_commands.hpp"
#include "fs_commands/recent_commands.hpp"
#include "fs_commands/watch_commands.hpp"
#include "git/git_commands.hpp"
#include "project/project_commands.hpp"

namespace vd {

CommandTable build_core_command_table() {
    CommandTable table;
    register_project_commands(table);
    register_docs_commands(table);
    register_move_commands(table);
    register_watch_commands(table);
    register_recent_commands(table);
    register_git_commands(table);
    register_cli_commands(table);
    return table;
}

}  // namespace vd
