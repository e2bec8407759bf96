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

// What a page's call is answered with. Most answers are JSON text, which the page parses. A long
// string value (a page's text runs to megabytes) goes over as the string itself: escaping it
// here and parsing it again in the page took tens of milliseconds of each side's main thread.
struct BridgeAnswer {
    std::string text;
    // `text` is the answer's string value itself, not JSON text.
    bool is_string_value = false;
};

// From this length (in bytes) a valid UTF-8 string value goes over as itself.
inline constexpr std::size_t kStringValueAnswerBytes = 16 * 1024;

BridgeAnswer bridge_answer(Result<Json> outcome);

}  // namespace vd
