#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace vd {

// "<config folder>/<identifier>/<name>", the config folder being $XDG_CONFIG_HOME when it is an
// absolute path and "<home>/.config" otherwise. None without a home folder.
std::optional<std::string> config_file_path(std::string_view identifier, std::string_view name);

// Creates the folder and the config folder above it (0700) when missing and replaces the file
// atomically; a new file is the user's alone (0600).
Status write_config_file(const std::string& path, std::string_view text);

}  // namespace vd
