#include "fs_commands/watch_commands.hpp"

namespace vd {

void register_watch_commands(CommandTable& /*table*/) {}

}  // namespace vd
