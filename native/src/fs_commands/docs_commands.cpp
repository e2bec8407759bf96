#include "fs_commands/docs_commands.hpp"

namespace vd {

void register_docs_commands(CommandTable& /*table*/) {}

}  // namespace vd
