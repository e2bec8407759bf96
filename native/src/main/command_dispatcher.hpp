#pragma once

#include "main/command_types.hpp"

namespace vd {

// Routes one call to its row of `table`: reads the arguments in the row's order (the first
// failing reader answers), runs the command and answers through the call's completion handle.
// Returns false, without answering, for a name that is not a command; the bridge then rejects the
// call with "Command {} not found".
bool command_dispatcher(const CommandTable& table, CallRecord call, EventSink& events);

// The text the bridge rejects an unknown command with.
std::string command_not_found_text(std::string_view name);

}  // namespace vd
