#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/process.hpp"

namespace vd {

// The private Node.js runtime the program installs for the command-line tool.
inline constexpr std::string_view kNodeVersion = "v22.13.0";
inline constexpr std::string_view kNodePlatform = "linux-x64";
inline constexpr std::string_view kNodeArchiveExtension = "tar.xz";

// "node-v22.13.0-linux-x64", the top folder inside the archive.
std::string node_folder_name();

// "<home>/.verdalune/node": where the runtime is downloaded and unpacked. None without a home.
std::optional<std::string> node_root();

// "<home>/.verdalune/cli": the npm prefix of the command-line tool. None without a home.
std::optional<std::string> cli_prefix();

// The unpacked runtime, when that path is an existing folder.
std::optional<std::string> node_dir();

// The runtime's bin/npm, when the runtime exists and that path is a file.
std::optional<std::string> npm_cmd_path();

// The tool's program file below the npm prefix when it is a file, else the bare name "verdalune".
std::string cli_bin_path();

// npm and the tool are "#!/usr/bin/env node" scripts, so they only run when the private
// runtime's bin folder comes first on PATH. None while no runtime is unpacked, and when the bin
// folder's path has a ":" in it (the inherited PATH is then kept).
std::optional<EnvChange> runtime_search_path();

// `first`, then every non-empty entry of `inherited` (an empty entry would mean the current
// folder), ":"-separated.
std::string search_path_with_first(std::string_view first, std::string_view inherited);

}  // namespace vd
