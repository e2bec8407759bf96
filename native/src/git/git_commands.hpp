#pragma once

#include "dispatch/command_types.hpp"

namespace vd {

// Every git_... command.
void register_git_commands(CommandTable& table);

}  // namespace vd
