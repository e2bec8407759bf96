/*
 * Turns the JSON arguments of a call into typed values, or into an error text that names the key,
 * the command and the cause. All reading goes through read_command_arg: it looks the key up,
 * settles absent and null values, has convert check the JSON type and range, and last refuses NUL
 * characters under path keys. The dispatcher calls it for the arguments of a row, while the
 * command_arg readers at the end build a spec themselves and unpack the variant into a plain C++
 * type. Nothing is kept between calls, so arguments can be read in any order.
 */
#include "dispatch/command_args.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vd {
namespace {

// Escapes byte by byte, so the text a"b comes out as "a\"b". Bytes from 0x80 up pass unchanged,
// which keeps multi-byte UTF-8 characters whole.
std::string quoted_text(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the "< 0x20" test
        // below; the unsigned copy prevents that.
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    char escaped[12];
                    snprintf(escaped, sizeof escaped, "\\u{%x}", byte);
                    out += escaped;
                } else {
                    out.push_back(ch);
                }
        }
    }
    out += "\"";
    return out;
}

// Shortest round-trip digits, never in exponent form, with ".0" added to whole numbers. The digits
// come from the scientific form and are padded with zeros, so 2^64 reads as the page wrote it
// (18446744073709552000.0) and not as the double's exact binary value.
std::string float_text(double value) {
    // Infinity and NaN have no exponent form, so they must leave here, before the search for 'e'
    // below. Only NaN differs from itself.
    if (!std::isfinite(value))
        return value != value ? "NaN" : (value < 0 ? "-inf" : "inf");
    // The shortest scientific form of a double takes at most 24 characters, as in
    // -1.7976931348623157e+308.
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, ec == std::errc() ? end - buffer : 0);
    const size_t e = scientific.find('e');
    // A finite number in scientific form has an 'e', so this covers only a failed conversion.
    if (e == std::string_view::npos)
        return "0.0";
    std::string text;
    std::string digits;
    // Splits the mantissa into sign and bare digits: -1.25e+02 gives "-" and "125".
    for (const char ch : scientific.substr(0, e)) {
        if (ch == '-')
            text.push_back('-');
        else if (ch != '.')
            digits.push_back(ch);
    }
    int exponent = 0;
    const std::string_view exp_text = scientific.substr(e + 1);
    // from_chars reads a minus sign but stops at a plus sign, so a leading '+' is stepped over.
    std::from_chars(exp_text.data() + (exp_text.front() == '+' ? 1 : 0),
                    exp_text.data() + exp_text.size(), exponent);
    // Digits before the decimal point.
    const long point = static_cast<long>(exponent) + 1;
    const long count = static_cast<long>(digits.size());
    // Three cases by where the point falls. 1.25e-03 has point -2, so two zeros go in front:
    // 0.00125. 1.8446744073709552e+19 has 17 digits and point 20, so three zeros follow. 1.25e+01
    // has point 2, which splits the digits into 12.5. Zero is 0e+00 with point 1 and ends as 0.0.
    if (point <= 0) {
        text += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= count) {
        text += digits + std::string(static_cast<size_t>(point - count), '0') + ".0";
    } else {
        text += digits.substr(0, static_cast<size_t>(point)) + "." +
                digits.substr(static_cast<size_t>(point));
    }
    return text;
}

const char* expectation_word(ArgKind kind) {
    switch (kind) {
        case ArgKind::Text:
        case ArgKind::OptionalText:
            return "a string";
        case ArgKind::Flag:
            return "a boolean";
        case ArgKind::OptionalCount:
            return "u32";
        case ArgKind::Index:
            return "usize";
        case ArgKind::TextList:
            return "a sequence";
        case ArgKind::RecentEntry:
            return "struct RecentEntry";
    }
    return "";
}

// For a value of the wrong JSON type; invalid_value is for an integer outside the accepted range.
std::string invalid_type(const Json& found, const char* expected) {
    return "invalid type: " + describe_found_value(found) + ", expected " + expected;
}

std::string invalid_value(const Json& found, const char* expected) {
    return "invalid value: " + describe_found_value(found) + ", expected " + expected;
}

// Integers within [0, max]; floating-point numbers are refused even when whole (3.0).
Result<std::uint64_t, std::string> read_unsigned(const Json& value, std::uint64_t max,
                                                 const char* expected) {
    // This test must come first: is_number_integer is also true for unsigned numbers, and reading
    // one above the int64 range as signed would make it negative.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > max)
            return invalid_value(value, expected);
        return n;
    }
    if (value.is_number_integer()) {  // signed, so negative here
        // The parser stores non-negative integers as unsigned, but a Json built in code from a
        // signed integer can hold one here; it is accepted under the same limit.
        if (value.get<std::int64_t>() >= 0) {
            const auto n = static_cast<std::uint64_t>(value.get<std::int64_t>());
            if (n > max)
                return invalid_value(value, expected);
            return n;
        }
        return invalid_value(value, expected);
    }
    return invalid_type(value, expected);
}

// Null has no special case here: the caller settles it for optional kinds beforehand, so for a
// required text it becomes "invalid type: null, expected a string".
Result<ArgValue, std::string> convert(const Json& value, const ArgSpec& spec) {
    const char* expected = expectation_word(spec.kind);
    switch (spec.kind) {
        case ArgKind::Text:
        case ArgKind::OptionalText:
            if (!value.is_string())
                return invalid_type(value, expected);
            // The ArgValue wrapper marks this string as the result; a bare std::string returned
            // from this function is an error.
            return ArgValue(value.get<std::string>());
        case ArgKind::Flag:
            if (!value.is_boolean())
                return invalid_type(value, expected);
            return ArgValue(value.get<bool>());
        case ArgKind::OptionalCount: {
            // 4294967295 is the largest count that passes; 4294967296 gives "invalid value:
            // integer `4294967296`, expected u32". The cast below therefore loses nothing.
            auto n = read_unsigned(value, std::numeric_limits<std::uint32_t>::max(), expected);
            if (!n)
                return n.error();
            return ArgValue(static_cast<std::uint32_t>(*n));
        }
        case ArgKind::Index: {
            // The limit is the type's own maximum, so among integers only negative ones are
            // refused.
            auto n = read_unsigned(value, std::numeric_limits<std::uint64_t>::max(), expected);
            if (!n)
                return n.error();
            return ArgValue(*n);
        }
        case ArgKind::TextList: {
            if (!value.is_array())
                return invalid_type(value, expected);
            std::vector<std::string> items;
            items.reserve(value.size());
            // One item that is not a string refuses the whole list, and the error describes that
            // item, not the list. An empty list is accepted.
            for (const Json& item : value) {
                if (!item.is_string())
                    return invalid_type(item, "a string");
                items.push_back(item.get<std::string>());
            }
            return ArgValue(std::move(items));
        }
        case ArgKind::RecentEntry: {
            if (!value.is_object())
                return invalid_type(value, expected);
            // The reader checks the fields and returns a cause when they do not fit. A spec
            // without one accepts any object.
            if (spec.struct_reader) {
                if (auto cause = spec.struct_reader(value))
                    return *cause;
            }
            // The whole object is handed on, including fields the reader does not know.
            return ArgValue(value);
        }
    }
    return std::string("unknown argument kind");
}

// For these kinds an absent key and an explicit null both read as monostate.
bool is_optional(ArgKind kind) {
    return kind == ArgKind::OptionalText || kind == ArgKind::OptionalCount;
}

}  // namespace

std::string describe_found_value(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case Json::value_t::number_integer:
            return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
        case Json::value_t::number_unsigned:
            return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
        case Json::value_t::number_float:
            return "floating point `" + float_text(value.get<double>()) + "`";
        case Json::value_t::string:
            // The text appears in full, however long, whereas arrays and objects are named by type
            // only.
            return "string " + quoted_text(value.get<std::string>());
        case Json::value_t::array:
            return "sequence";
        case Json::value_t::object:
            return "map";
        case Json::value_t::binary:
            return "byte array";
        case Json::value_t::discarded:
            return "unit value";
    }
    return "unit value";
}

namespace {

// Argument keys whose texts name files or folders (a folder name or an asset's file name
// becomes one part of a path).
bool names_a_path(std::string_view key) {
    // Keys are compared exactly, case included. A new argument that carries a path under another
    // key must be added here, or read_command_arg skips the NUL check for it.
    static constexpr std::string_view kPathKeys[] = {
        "path",   "paths",         "projectRoot", "relPath",  "parentRel", "parentDocRel",
        "srcRel", "destParentRel", "parentDir",   "filename", "name",      "entry",
    };
    for (std::string_view path_key : kPathKeys) {
        if (key == path_key)
            return true;
    }
    return false;
}

bool text_holds_nul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

bool holds_nul(const ArgValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return text_holds_nul(*text);
    // One text with a NUL is enough to refuse the whole list.
    if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
        for (const std::string& text : *list) {
            if (text_holds_nul(text))
                return true;
        }
        return false;
    }
    // Only a recent entry arrives as Json, and convert has made sure it is an object. A "path"
    // that is absent or not a string counts as holding no NUL.
    if (const auto* entry = std::get_if<Json>(&value)) {
        auto path = entry->find("path");
        return path != entry->end() && path->is_string() &&
               text_holds_nul(path->get_ref<const std::string&>());
    }
    // Flags, numbers and the monostate of an absent optional hold no text.
    return false;
}

}  // namespace

Result<ArgValue> read_command_arg(const std::variant<Json, std::vector<std::uint8_t>>& args,
                                  std::string_view command, const ArgSpec& spec) {
    const std::string name(command);
    // Every refusal passes through here, so all of them share one prefix, as in "invalid args
    // `path` for command `x`: command x missing required key path".
    auto failure = [&](const std::string& cause) {
        return fail("invalid args `" + spec.key + "` for command `" + name + "`: " + cause);
    };
    const Json* object = std::get_if<Json>(&args);
    if (object == nullptr) {
        return failure("command " + name + " expected a value for key " + spec.key +
                       " but the IPC call used a bytes payload");
    }
    const Json* value = nullptr;
    // Arguments that are JSON but not an object are treated as lacking the key: optional kinds
    // read as none, the others report a missing key.
    if (object->is_object()) {
        if (auto it = object->find(spec.key); it != object->end())
            value = &*it;
    }
    if (value == nullptr) {
        if (is_optional(spec.kind))
            return ArgValue(std::monostate{});
        return failure("command " + name + " missing required key " + spec.key);
    }
    // A null for a required kind goes on to convert, which reports it as a wrong type rather than
    // a missing key.
    if (value->is_null() && is_optional(spec.kind))
        return ArgValue(std::monostate{});
    auto converted = convert(*value, spec);
    if (!converted)
        return failure(converted.error());
    // The file system reads a path only up to its first NUL: the rest of the text would be
    // silently dropped, and a root such as "<folder>\0/../x" would name the folder itself.
    if (names_a_path(spec.key) && holds_nul(converted.value()))
        return failure(kNulInPathCause);
    return std::move(converted).value();
}

namespace {

// Reads `key` as `kind` and takes the alternative that kind yields; none (monostate) for an
// absent optional.
template <class T>
Result<T> read_as(const CallRecord& call, std::string_view key, ArgKind kind) {
    // The spec built here has no struct_reader, so a recent entry read this way would have its
    // fields unchecked.
    auto value = read_command_arg(call.args, call.name, ArgSpec{std::string(key), kind});
    if (!value)
        return std::move(value).error();
    // T is an optional and value_type the type inside it. Monostate does not match that type and
    // falls through to the empty T below.
    if (auto* read = std::get_if<typename T::value_type>(&value.value()))
        return T(std::move(*read));
    return T();
}

// T must be the alternative that convert yields for `kind`, such as std::string for Text, and
// `kind` must not be optional: std::get throws on any other alternative, monostate included.
template <class T>
Result<T> read_required(const CallRecord& call, std::string_view key, ArgKind kind) {
    auto value = read_command_arg(call.args, call.name, ArgSpec{std::string(key), kind});
    if (!value)
        return std::move(value).error();
    return std::get<T>(std::move(value).value());
}

}  // namespace

Result<std::string> command_arg_text(const CallRecord& call, std::string_view key) {
    return read_required<std::string>(call, key, ArgKind::Text);
}

// An empty string is a value of its own; only an absent key or null gives nullopt.
Result<std::optional<std::string>> command_arg_optional(const CallRecord& call,
                                                        std::string_view key) {
    return read_as<std::optional<std::string>>(call, key, ArgKind::OptionalText);
}

// Only JSON true and false pass; 0, 1 and "true" are refused.
Result<bool> command_arg_flag(const CallRecord& call, std::string_view key) {
    return read_required<bool>(call, key, ArgKind::Flag);
}

Result<std::optional<std::uint32_t>> command_arg_optional_number(const CallRecord& call,
                                                                 std::string_view key) {
    return read_as<std::optional<std::uint32_t>>(call, key, ArgKind::OptionalCount);
}

// Checks only that the number is a non-negative integer; comparing it with the length of a list is
// left to the caller.
Result<std::uint64_t> command_arg_index(const CallRecord& call, std::string_view key) {
    return read_required<std::uint64_t>(call, key, ArgKind::Index);
}

Result<std::vector<std::string>> command_arg_text_list(const CallRecord& call,
                                                       std::string_view key) {
    return read_required<std::vector<std::string>>(call, key, ArgKind::TextList);
}

}  // namespace vd
