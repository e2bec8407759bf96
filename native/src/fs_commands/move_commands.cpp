#include "fs_commands/move_commands.hpp"

namespace vd {

void register_move_commands(CommandTable& /*table*/) {}

}  // namespace vd
