#pragma once

#include <string>
#include <string_view>

#include "common/json.hpp"

namespace vd {

// A word for a POSIX shell: as it is when it holds only characters no shell treats specially,
// else in single quotes.
std::string shell_word(std::string_view text);

// The terminal line that installs the tool the way the install dialog does: the npm that
// cli_install would run (the private runtime's, its bin folder first on PATH, when one is
// unpacked), into the program's own prefix, where the program looks for the tool.
// `npm_runs`: whether that npm answered; when not, Node.js has to be installed first.
Json manual_install_json(bool npm_runs);

// cli_manual_install: {"needs_node": <no npm runs here>, "command": <the line>}.
Json manual_install();

}  // namespace vd
