#pragma once

#include <string>
#include <string_view>

namespace vd {

// Trims Unicode White_Space from both ends (ASCII blanks, NBSP, the U+2000 block, U+3000, ...).
std::string_view trim_whitespace(std::string_view text);
std::string_view trim_start_whitespace(std::string_view text);
std::string_view trim_end_whitespace(std::string_view text);

// Trims every `ch` from both ends.
std::string_view trim_char(std::string_view text, char ch);

bool starts_with(std::string_view text, std::string_view prefix);
bool ends_with(std::string_view text, std::string_view suffix);

// `c` with A-Z as a-z; every other byte as it is.
char lower_ascii(char c);

// Whether `a` and `b` are the same text when A-Z count as a-z.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

// The value of one hexadecimal digit (either case), -1 for any other character.
int hex_digit_value(char c);

// Every '%' followed by two hexadecimal digits becomes that byte; everything else, a lone '%'
// included, stays as it is. The answer is bytes, not necessarily UTF-8.
std::string percent_decode_bytes(std::string_view text);

// Calls `visit` with each line (split at "\n", one "\r" before it dropped) until it answers true.
template <class Visit>
void for_each_line(std::string_view text, Visit&& visit) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (visit(line) || end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

}  // namespace vd
