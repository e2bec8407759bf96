#include "fs_commands/recent_commands.hpp"

namespace vd {

void register_recent_commands(CommandTable& /*table*/) {}

}  // namespace vd
