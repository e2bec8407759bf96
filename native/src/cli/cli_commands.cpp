#include "cli/cli_commands.hpp"

namespace vd {

void register_cli_commands(CommandTable& /*table*/) {}

}  // namespace vd
