#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/event_sink.hpp"
#include "common/result.hpp"
#include "dispatch/command_types.hpp"

namespace vd {

// The npm package of the command-line tool.
inline constexpr const char* kCliPackage = "@verdalune-labs/cli";

// npm's arguments for installing the tool into `prefix`: install --prefix <prefix>
// @verdalune-labs/cli --foreground-scripts.
std::vector<std::string> cli_install_args(const std::string& prefix);

// Runs `npm install --prefix <prefix> @verdalune-labs/cli --foreground-scripts --no-progress` in
// the prefix folder, raising "cli-install:line" for every line npm prints. Answers `prefix`.
Result<std::string> npm_install_task(const std::string& prefix, EventSink& events);

// The whole of cli_install: creates the prefix, runs npm, raises "cli-installed".
Result<std::string> run_cli_install(EventSink& events);

// cli_install: starts run_cli_install on a thread and answers `done` when it ends; a second call
// while one runs is refused at once.
void start_cli_install(EventSink& events, std::shared_ptr<Completion> done);

inline constexpr const char* kCliInstallBusyText =
    "a command-line tool installation is already running";

}  // namespace vd
