#pragma once

namespace vd {

// On a crash, writes the signal and a backtrace to standard error before the process dies as it
// would have, so a failed test run shows where. Installed for driven (test) runs.
void report_crashes_on_stderr();

}  // namespace vd
