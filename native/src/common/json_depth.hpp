#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/json.hpp"

namespace vd {

// How deep a message from a page may nest. Far beyond any real call; writing a value back
// recurses once per level, so a deeper one would overflow the stack.
inline constexpr std::size_t kMaxMessageDepth = 256;

// Why a JSON text was refused.
enum class JsonTextFault {
    None,
    Malformed,  // not JSON as the strict reader of nlohmann::json takes it
    TooDeep,    // arrays and objects nested deeper than allowed
};

// Reads JSON text into values in one pass that also enforces a nesting limit, so a page's
// message is checked and read together and a too-deep one is refused at the level where it
// goes too deep. It takes and refuses exactly what nlohmann::json's strict parser does and
// yields the same values (integers that fit stay integers, signed only when negative; other
// numbers are doubles; strings are checked UTF-8), independent of the C locale.
//
// Depth counts the arrays and objects around a value: a scalar at the top is at depth 0, the
// members of the top object at depth 1. Reading recurses once per level, up to `max_depth`.
class JsonTextReader {
  public:
    JsonTextReader(std::string_view text, std::size_t max_depth)
        : at_(text.data()), end_(text.data() + text.size()), max_depth_(max_depth) {}

    // One value whose enclosing arrays and objects number `depth`.
    bool read_value(Json& out, std::size_t depth = 0);

    // Reading the top-level object member by member, without building it: `begin_object`
    // takes its opening brace, each `next_key` one key and its colon (false at the closing
    // brace, or on a fault), and the member's value is read with `read_value(value, 1)`.
    bool begin_object();
    bool next_key(std::string& key);
    // Whether the next value is a string, and reading it straight into a std::string.
    bool next_is_string();
    bool read_string_value(std::string& out);

    // Whether nothing but white space is left; anything else is malformed.
    bool finish();

    JsonTextFault fault() const { return fault_; }

  private:
    bool fail(JsonTextFault fault);
    void skip_space();
    bool read_string(std::string& out);
    bool read_escape(std::string& out);
    bool read_number(Json& out);
    bool read_literal(std::string_view word);
    bool read_key(std::string& key);
    bool read_separator(char close, bool& closed);
    bool read_object(Json& out, std::size_t depth);
    bool read_array(Json& out, std::size_t depth);

    const char* at_;
    const char* end_;
    std::size_t max_depth_;
    bool first_member_ = true;
    JsonTextFault fault_ = JsonTextFault::None;
};

// A whole JSON text as one value: None, or why it was refused (`out` is then unspecified).
JsonTextFault read_json_text(std::string_view text, std::size_t max_depth, Json& out);

}  // namespace vd
