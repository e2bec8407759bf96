#include "git/git_commands.hpp"

namespace vd {

void register_git_commands(CommandTable& /*table*/) {}

}  // namespace vd
