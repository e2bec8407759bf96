#pragma once

#include "dispatch/command_types.hpp"

namespace vd {

// delete_doc, move_doc.
void register_move_commands(CommandTable& table);

}  // namespace vd
