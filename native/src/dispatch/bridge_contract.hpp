#pragma once

#include "common/json.hpp"
#include "dispatch/command_types.hpp"

namespace vd {

// "text", "optional text", "flag", "optional count", "index", "text list", "recent entry".
std::string_view arg_kind_name(ArgKind kind);

// What the pages may rely on, as data: every command with its argument keys, kinds and whether
// each may be left out, where it runs and what its error text holds; every event the native side
// raises; the fields of the records the pages send or decode; the kinds of a GitError. The page's
// wrappers are checked against it.
Json bridge_contract_json(const CommandTable& table, const Json& records,
                          const Json& git_error_kinds);

}  // namespace vd
