#pragma once

#include "dispatch/command_types.hpp"

namespace vd {

// Every cli_... command.
void register_cli_commands(CommandTable& table);

}  // namespace vd
