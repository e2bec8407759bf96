#pragma once

#include <functional>

namespace vd {

// From now on SIGTERM, SIGINT and SIGHUP no longer end the process where it stands: each one
// calls `asked` on the main loop, with the signal's number, and the program ends itself.
void on_end_signals(std::function<void(int signal_number)> asked);

}  // namespace vd
