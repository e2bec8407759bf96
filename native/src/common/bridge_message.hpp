#pragma once

#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// A message a page posted through the bridge: JSON text of an object with "kind" and "name"
// strings, and "args" (the arguments object) or, for "emit", "payload".
struct BridgeMessage {
    std::string kind;  // "invoke", "emit", "facility", "automation"
    std::string name;
    Json args;  // the arguments object ({} when absent), or the payload of "emit" (null)
};

// Reads and checks a message in one pass over its text, nesting limit included; the error is
// the text the page's call is rejected with.
Result<BridgeMessage> read_bridge_message(std::string_view text);

// The text of an answer, which the page parses: {"ok":true,"value":...} or
// {"ok":false,"error":"..."}. Written straight out, without building the envelope as a value.
std::string bridge_value_text(const Json& value);
std::string bridge_error_text(std::string_view error_text);

}  // namespace vd
