/*
 * Reads small values out of command output: a line to show, a count, or a single path or name
 * whose other white space must survive.
 */
#include "git/git_text.hpp"

#include <charconv>

#include "common/text.hpp"

namespace vd {

std::string first_output_line(std::string_view text, std::string_view fallback) {
    std::string first;
    for_each_line(text, [&](std::string_view line) {
        first = std::string(trim_whitespace(line));
        return !first.empty();
    });
    return first.empty() ? std::string(fallback) : first;
}

std::optional<std::uint32_t> parse_count(std::string_view text) {
    std::string_view digits = trim_whitespace(text);
    if (starts_with(digits, "+"))
        digits.remove_prefix(1);
    // A digit must follow the one optional "+", so "+" and "++5" give none.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing stops at the first non-digit, so "12x" fails the end check; 4294967296 does not fit
    // and fails through the error code.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::string_view without_line_end(std::string_view text) {
    if (ends_with(text, "\n"))
        text.remove_suffix(1);
    if (ends_with(text, "\r"))
        text.remove_suffix(1);
    return text;
}

}  // namespace vd
