#pragma once

#include "dispatch/command_types.hpp"

namespace vd {

// The rows of subsystems 1 to 3. The shell adds the window commands, which need its windows.
CommandTable build_core_command_table();

}  // namespace vd
