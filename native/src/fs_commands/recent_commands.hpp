#pragma once

#include "dispatch/command_types.hpp"

namespace vd {

// list_recent, push_recent, remove_recent, set_pinned.
void register_recent_commands(CommandTable& table);

}  // namespace vd
