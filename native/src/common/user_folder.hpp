#pragma once

#include <optional>
#include <string>

namespace vd {

// The user's home folder. Everything per-user (recents, the private Node.js runtime, the
// command-line tool) hangs off this one function, so tests point it elsewhere with HOME.
std::optional<std::string> home_dir();

// "<home>/.verdalune", none without a home folder.
std::optional<std::string> user_folder();

}  // namespace vd
