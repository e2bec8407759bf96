#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dispatch/command_types.hpp"

namespace vd {

// The cause a path argument holding a NUL character is refused with.
inline constexpr const char* kNulInPathCause =
    "the path holds a NUL character, which no file or folder name can contain";

// How a JSON value is named in the readers' error texts ("integer `5`", "string \"a\"", "map").
std::string describe_found_value(const Json& value);

// Reads one argument of `command` from the call's arguments by `spec`; the error is the whole
// "invalid args `key` for command `name`: cause" text.
Result<ArgValue> read_command_arg(const std::variant<Json, std::vector<std::uint8_t>>& args,
                                  std::string_view command, const ArgSpec& spec);

// The reader of each kind, by the call record and the key; same texts as read_command_arg.
Result<std::string> command_arg_text(const CallRecord& call, std::string_view key);
Result<std::optional<std::string>> command_arg_optional(const CallRecord& call,
                                                        std::string_view key);
Result<bool> command_arg_flag(const CallRecord& call, std::string_view key);
Result<std::optional<std::uint32_t>> command_arg_optional_number(const CallRecord& call,
                                                                 std::string_view key);
Result<std::uint64_t> command_arg_index(const CallRecord& call, std::string_view key);
Result<std::vector<std::string>> command_arg_text_list(const CallRecord& call,
                                                       std::string_view key);

}  // namespace vd
