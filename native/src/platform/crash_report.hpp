#pragma once

namespace vd {

// On a crash, writes the signal and a backtrace to standard error before the process dies as it
// would have, so a failed test run shows where. Installed for driven (test) runs.
void report_crashes_on_stderr();

// Gives the calling thread a stack of its own for the crash report, so a stack overflow is
// reported too. report_crashes_on_stderr does this for the thread that installs it; threads that
// run commands call it when they start.
void use_signal_stack_on_this_thread();

}  // namespace vd
