#pragma once

#include "dispatch/command_queues.hpp"
#include "dispatch/command_types.hpp"

namespace vd {

// Routes one call to its row of `table`: reads the arguments in the row's order (the first
// failing reader answers), runs the command where its row says and answers through the call's
// completion handle. Without `queues` every command runs inline, which tests of single commands
// rely on. Returns false, without answering, for a name that is not a command; the bridge then
// rejects the call with "Command {} not found".
bool command_dispatcher(const CommandTable& table, CallRecord call, EventSink& events,
                        CommandQueues* queues = nullptr);

// The same for a row the caller has found already (the bridge looks the name up first, so an
// unknown name costs nothing more than the look-up).
void dispatch_command(const CommandSpec& row, CallRecord call, EventSink& events,
                      CommandQueues* queues);

// Whether the dispatcher answers a call of `row` before it returns, on the thread that called
// it: a main-thread command (or any command without `queues`) that is not a task. Such a call's
// completion may answer the page directly; any other answers later or from another thread.
bool answers_before_return(const CommandSpec& row, const CommandQueues* queues);

// The text the bridge rejects an unknown command with.
std::string command_not_found_text(std::string_view name);

// The lane a queued command of `row` runs on: its queue kind and its project root. Empty for a
// command that runs beside everything else.
std::string command_lane(const CommandSpec& row, const CommandArgs& args);

}  // namespace vd
