#pragma once

#include "dispatch/command_types.hpp"

namespace vd {

// watch_project, unwatch_project.
void register_watch_commands(CommandTable& table);

}  // namespace vd
