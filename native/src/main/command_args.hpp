#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "main/command_types.hpp"

namespace vd {

// How a JSON value is named in the readers' error texts ("integer `5`", "string \"a\"", "map").
std::string describe_found_value(const Json& value);

// Reads one argument of `command` from the call's arguments by `spec`; the error is the whole
// "invalid args `key` for command `name`: cause" text.
Result<ArgValue> read_command_arg(const std::variant<Json, std::vector<std::uint8_t>>& args,
                                  std::string_view command, const ArgSpec& spec);

}  // namespace vd
