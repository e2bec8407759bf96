#pragma once

#include "common/json.hpp"
#include "platform/process.hpp"

namespace vd {

// How npm is started: the private runtime's bin/npm with that runtime first on PATH when it is
// unpacked, otherwise the bare name "npm" with the environment as inherited. Arguments and the
// working folder are the caller's.
ProcessSpec npm_command();

// cli_npm_status: {"status":"available","version":...}, {"status":"not_installed"} or
// {"status":"error","message":...}. Never fails.
Json npm_status();

}  // namespace vd
