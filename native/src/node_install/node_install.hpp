#pragma once

#include <memory>
#include <string>

#include "common/event_sink.hpp"
#include "common/result.hpp"
#include "dispatch/command_types.hpp"
#include "node_install/http_download.hpp"

namespace vd {

struct NodeInstallOptions {
    std::string dist_base_url;   // the part before "/dist/"
    std::string archive_sha256;  // pinned digest of the archive, hexadecimal
    DownloadLimits limits;
};

// The options the program installs with, from its settings.
NodeInstallOptions node_install_options_from_settings();

// "node-v22.13.0-linux-x64.tar.xz".
std::string node_archive_name();

// Downloads, verifies and unpacks the private runtime below the per-user folder, then checks that
// its npm runs. Raises "node-install:progress", "node-install:line" and "node-installed" on
// `events`; answers the runtime root's path text.
Result<std::string> run_node_install(const NodeInstallOptions& options, EventSink& events);

// cli_install_node: starts run_node_install on a thread and answers `done` when it ends; a
// second call while one runs is refused at once.
void start_node_install(EventSink& events, std::shared_ptr<Completion> done);

// cli_cancel_node_install: stops the running installation's download, which then answers
// kDownloadCancelledText and leaves no archive behind. Once the archive is in, the installation
// runs to its end. Nothing happens when none runs.
void cancel_node_install();

// The answer to a cli_install_node that arrives while another one runs.
inline constexpr const char* kNodeInstallBusyText = "a Node.js installation is already running";

}  // namespace vd
