/*
 * Parses strict JSON by recursive descent over one cursor, `at_`, that only moves forward towards
 * `end_`. read_value picks a reader by the first character, and the object and array readers call
 * back into it with a greater depth, so the nesting limit is checked before a container is
 * entered. A reader that hits a fault returns false, which unwinds the whole recursion, and the
 * reason stays in `fault_`. Callers either take a whole text through read_json_text, or call
 * begin_object, then next_key and a value read in turn, and finish at the end.
 */
#include "common/json_depth.hpp"

#include "common/text.hpp"
#include "common/utf8.hpp"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vd {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// strtod in the "C" locale: the decimal point is '.' whatever the program's locale says.
double c_locale_strtod(const char* text) {
    // Created on the first call and kept for the rest of the process, so later numbers cost no new
    // locale.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text, nullptr, c_locale);
}

}  // namespace

bool JsonTextReader::fail(JsonTextFault fault) {
    // The first fault wins. After a TooDeep stop the container's bracket is still unread, so a
    // later finish() would otherwise turn the reason into Malformed.
    if (fault_ == JsonTextFault::None)
        fault_ = fault;
    return false;
}

void JsonTextReader::skip_space() {
    while (at_ != end_ && is_space(*at_))
        ++at_;
}

bool JsonTextReader::read_value(Json& out, std::size_t depth) {
    skip_space();
    if (at_ == end_)
        return fail(JsonTextFault::Malformed);
    switch (*at_) {
        case '{':
            return read_object(out, depth);
        case '[':
            return read_array(out, depth);
        case '"': {
            ++at_;
            std::string text;
            if (!read_string(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            // The value is stored before the word is checked, so `out` means nothing when the
            // literal fails.
            out = true;
            return read_literal("true");
        case 'f':
            out = false;
            return read_literal("false");
        case 'n':
            out = nullptr;
            return read_literal("null");
        default:
            if (*at_ == '-' || is_digit(*at_))
                return read_number(out);
            return fail(JsonTextFault::Malformed);
    }
}

bool JsonTextReader::read_literal(std::string_view word) {
    // The length test must come first, or memcmp could read past `end_`. What follows the word is
    // left to the caller: in "truex" the x is refused by read_separator or finish.
    if (static_cast<std::size_t>(end_ - at_) < word.size() ||
        std::memcmp(at_, word.data(), word.size()) != 0)
        return fail(JsonTextFault::Malformed);
    at_ += word.size();
    return true;
}

bool JsonTextReader::read_object(Json& out, std::size_t depth) {
    // `depth` counts the containers outside this one, which makes this one level depth + 1. With a
    // limit of 2, the third bracket of "[[[" arrives with depth 2, and 3 > 2 refuses it before it
    // is consumed.
    if (depth + 1 > max_depth_)
        return fail(JsonTextFault::TooDeep);
    ++at_;
    out = Json::object();
    skip_space();
    // Only here may the brace follow directly. Once the loop has taken a comma it insists on a
    // key, so a trailing comma is malformed.
    if (at_ != end_ && *at_ == '}') {
        ++at_;
        return true;
    }
    std::string key;
    for (;;) {
        if (!read_key(key))
            return false;
        // A repeated key keeps its first place and takes the last value, as nlohmann does.
        if (!read_value(out[key], depth + 1))
            return false;
        bool closed = false;
        if (!read_separator('}', closed))
            return false;
        if (closed)
            return true;
    }
}

bool JsonTextReader::read_array(Json& out, std::size_t depth) {
    if (depth + 1 > max_depth_)
        return fail(JsonTextFault::TooDeep);
    ++at_;
    out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    skip_space();
    if (at_ != end_ && *at_ == ']') {
        ++at_;
        return true;
    }
    for (;;) {
        // The item is parsed in place. Its reference is used only until the next emplace_back,
        // which may move the items.
        if (!read_value(items.emplace_back(), depth + 1))
            return false;
        bool closed = false;
        if (!read_separator(']', closed))
            return false;
        if (closed)
            return true;
    }
}

// A member's key and its colon.
bool JsonTextReader::read_key(std::string& key) {
    skip_space();
    if (at_ == end_ || *at_ != '"')
        return fail(JsonTextFault::Malformed);
    ++at_;
    // read_string appends, and read_object passes the same string for each member, so the previous
    // key must go first.
    key.clear();
    if (!read_string(key))
        return false;
    skip_space();
    if (at_ == end_ || *at_ != ':')
        return fail(JsonTextFault::Malformed);
    ++at_;
    return true;
}

// After a member or an item: `close` ends the container, a comma announces the next one.
bool JsonTextReader::read_separator(char close, bool& closed) {
    skip_space();
    if (at_ != end_ && (*at_ == close || *at_ == ',')) {
        // The character is consumed either way; `closed` tells the caller which of the two it was.
        closed = *at_++ == close;
        return true;
    }
    return fail(JsonTextFault::Malformed);
}

// After the opening quote; leaves `at_` after the closing one.
bool JsonTextReader::read_string(std::string& out) {
    for (;;) {
        // Runs of plain ASCII are copied at once: most of a page's text is such runs.
        const char* run = at_;
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            // The run stops at whatever needs a closer look: the closing quote, an escape, a
            // control character or the start of a multi-byte sequence.
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
                break;
            ++at_;
        }
        out.append(run, static_cast<std::size_t>(at_ - run));
        if (at_ == end_)
            return fail(JsonTextFault::Malformed);
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"') {
            ++at_;
            return true;
        }
        if (c == '\\') {
            ++at_;
            if (!read_escape(out))
                return false;
            continue;
        }
        if (c < 0x20)
            return fail(JsonTextFault::Malformed);  // control characters must be escaped
        const std::size_t length =
            utf8_sequence_length(std::string_view(at_, static_cast<std::size_t>(end_ - at_)), 0);
        if (length == 0)
            return fail(JsonTextFault::Malformed);
        out.append(at_, length);
        at_ += length;
    }
}

bool JsonTextReader::read_escape(std::string& out) {
    if (at_ == end_)
        return fail(JsonTextFault::Malformed);
    // The one-letter escapes and what they stand for, in the same order.
    constexpr std::string_view letters = "\"\\/bfnrt", meanings = "\"\\/\b\f\n\r\t";
    const char c = *at_++;
    // The position in `letters` is the position in `meanings`: 'n' is found at 5, and meanings[5]
    // is a line feed.
    if (const size_t k = letters.find(c); k != std::string_view::npos) {
        out.push_back(meanings[k]);
        return true;
    }
    if (c != 'u')
        return fail(JsonTextFault::Malformed);
    // Moves `at_` only when all four digits are valid. "00e9" gives 0, 0, 14, then 14 * 16 + 9 =
    // 233.
    auto four_hex = [this](std::uint32_t& code) {
        if (end_ - at_ < 4)
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hex_digit_value(at_[i]);
            if (digit < 0)
                return false;
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        at_ += 4;
        return true;
    };
    std::uint32_t code;
    if (!four_hex(code))
        return fail(JsonTextFault::Malformed);
    if (code >= 0xDC00 && code <= 0xDFFF)
        return fail(JsonTextFault::Malformed);  // a low surrogate without its high one
    if (code >= 0xD800 && code <= 0xDBFF) {
        std::uint32_t low;
        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
            return fail(JsonTextFault::Malformed);
        at_ += 2;
        if (!four_hex(low) || low < 0xDC00 || low > 0xDFFF)
            return fail(JsonTextFault::Malformed);
        // Each half carries ten bits above its base. For D83D and DE00 that is 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, code);
    return true;
}

// Checks the JSON grammar by hand before converting, because strtod also takes forms such as
// "0x10" or "inf". The caller has already seen a minus sign or a digit at `at_`.
bool JsonTextReader::read_number(Json& out) {
    const char* start = at_;
    const bool negative = *at_ == '-';
    if (negative)
        ++at_;
    if (at_ == end_ || !is_digit(*at_))
        return fail(JsonTextFault::Malformed);
    // No leading zeros: "01" is a zero followed by something that is not JSON.
    if (*at_ == '0')
        ++at_;
    else
        while (at_ != end_ && is_digit(*at_))
            ++at_;
    bool integral = true;
    if (at_ != end_ && *at_ == '.') {
        integral = false;
        ++at_;
        if (at_ == end_ || !is_digit(*at_))
            return fail(JsonTextFault::Malformed);
        while (at_ != end_ && is_digit(*at_))
            ++at_;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
        integral = false;
        ++at_;
        if (at_ != end_ && (*at_ == '+' || *at_ == '-'))
            ++at_;
        if (at_ == end_ || !is_digit(*at_))
            return fail(JsonTextFault::Malformed);
        while (at_ != end_ && is_digit(*at_))
            ++at_;
    }
    if (integral) {
        // An integer that fits stays one; a larger one becomes a double, as nlohmann reads it.
        if (negative) {
            std::int64_t value;
            if (std::from_chars(start, at_, value).ec == std::errc()) {
                out = value;
                return true;
            }
        } else {
            // 18446744073709551615 still fits; one more makes from_chars report out of range, and
            // the token goes on to the double conversion below.
            std::uint64_t value;
            if (std::from_chars(start, at_, value).ec == std::errc()) {
                out = value;
                return true;
            }
        }
    }
    // strtod needs a terminating null, which the viewed text need not have, hence the copy.
    const std::string token(start, at_);
    const double value = c_locale_strtod(token.c_str());
    // "1e400" overflows to infinity and is refused, while "1e-400" underflows to a finite value
    // and is kept.
    if (!std::isfinite(value))
        return fail(JsonTextFault::Malformed);  // nlohmann refuses numbers beyond a double
    out = value;
    return true;
}

bool JsonTextReader::begin_object() {
    skip_space();
    if (at_ == end_ || *at_ != '{')
        return fail(JsonTextFault::Malformed);
    // The top object is itself level 1, so a limit of 0 refuses it.
    if (max_depth_ < 1)
        return fail(JsonTextFault::TooDeep);
    ++at_;
    first_member_ = true;
    return true;
}

// False means either the closing brace or a fault, so the caller has to consult fault() or
// finish() afterwards. The previous member's value must have been read, or the comma expected here
// is not found.
bool JsonTextReader::next_key(std::string& key) {
    skip_space();
    if (at_ == end_)
        return fail(JsonTextFault::Malformed);
    if (*at_ == '}') {
        ++at_;
        return false;
    }
    if (!first_member_) {
        if (*at_ != ',')
            return fail(JsonTextFault::Malformed);
        ++at_;
        skip_space();
    }
    first_member_ = false;
    return read_key(key);
}

bool JsonTextReader::next_is_string() {
    skip_space();
    return at_ != end_ && *at_ == '"';
}

bool JsonTextReader::read_string_value(std::string& out) {
    if (!next_is_string())
        return fail(JsonTextFault::Malformed);
    ++at_;
    out.clear();
    return read_string(out);
}

bool JsonTextReader::finish() {
    skip_space();
    if (at_ != end_)
        return fail(JsonTextFault::Malformed);
    // Reaching the end is not enough: "[1" is used up entirely, yet its fault is already recorded.
    return fault_ == JsonTextFault::None;
}

JsonTextFault read_json_text(std::string_view text, std::size_t max_depth, Json& out) {
    JsonTextReader reader(text, max_depth);
    // The result of finish() can be dropped, since trailing text is recorded as a fault and
    // returned below.
    if (reader.read_value(out))
        reader.finish();
    return reader.fault();
}

}  // namespace vd
