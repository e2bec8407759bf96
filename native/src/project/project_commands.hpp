#pragma once

#include "dispatch/command_types.hpp"

namespace vd {

// validate_project, init_docs.
void register_project_commands(CommandTable& table);

}  // namespace vd
