/*
 * Byte-level text helpers that neither consult the locale nor throw on odd input. The trimming
 * functions return views into the caller's text, so that text has to outlive them, while percent
 * decoding builds a new string. Unicode blanks are found by decoding one UTF-8 character at a
 * time, forwards from the front and backwards from the end; all case folding is limited to ASCII.
 */
#include "common/text.hpp"

namespace vd {
namespace {

bool is_white_space(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

// Decodes the UTF-8 character starting at `i` (the input is valid UTF-8); sets its length.
char32_t decode_at(std::string_view s, size_t i, size_t& length) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
    };
    // A lead byte with too few bytes after it is returned raw with length 1, so the reads stay
    // inside the text and the caller still advances.
    if (b0 < 0x80 || i + 1 >= s.size()) {
        length = 1;
        return b0;
    }
    if (b0 < 0xE0) {
        length = 2;
        // NBSP is C2 A0: 0xC2 & 0x1F is 2, shifted to 0x80, and 0xA0 & 0x3F adds 0x20, giving
        // 0xA0.
        return (static_cast<char32_t>(b0 & 0x1F) << 6) | cont(1);
    }
    if (b0 < 0xF0 && i + 2 < s.size()) {
        length = 3;
        return (static_cast<char32_t>(b0 & 0x0F) << 12) | (cont(1) << 6) | cont(2);
    }
    if (i + 3 < s.size()) {
        length = 4;
        return (static_cast<char32_t>(b0 & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) |
               cont(3);
    }
    length = 1;
    return b0;
}

// Start of the UTF-8 character that ends just before `end`.
size_t previous_start(std::string_view s, size_t end) {
    // `end` has to be at least 1. The walk steps back over continuation bytes but no further than
    // four bytes in all, the longest UTF-8 character.
    size_t i = end - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && end - i < 4)
        --i;
    return i;
}

}  // namespace

std::string_view trim_start_whitespace(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        size_t length = 1;
        if (!is_white_space(decode_at(text, i, length)))
            break;
        i += length;
    }
    return text.substr(i);
}

std::string_view trim_end_whitespace(std::string_view text) {
    size_t end = text.size();
    while (end > 0) {
        const size_t start = previous_start(text, end);
        size_t length = 1;
        // A decoded character that does not reach exactly to `end` means stray bytes lie there, so
        // trimming stops and keeps them.
        if (!is_white_space(decode_at(text, start, length)) || start + length != end)
            break;
        end = start;
    }
    return text.substr(0, end);
}

std::string_view trim_whitespace(std::string_view text) {
    return trim_end_whitespace(trim_start_whitespace(text));
}

std::string_view trim_char(std::string_view text, char ch) {
    while (!text.empty() && text.front() == ch)
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ch)
        text.remove_suffix(1);
    return text;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::string_view text, std::string_view suffix) {
    // The size test comes first because the unsigned subtraction would wrap for a short text and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes outside A-Z have to match exactly, so accented letters in different cases count as
// different.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i]))
            return false;
    }
    return true;
}

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percent_decode_bytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits have to lie within the text; a "%" or "%4" at the very end is copied
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hex_digit_value(text[i + 1]);
            const int lo = hex_digit_value(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%2F" gives 2 * 16 + 15 = 47, a slash. The output is not scanned again, so
                // "%2541" becomes "%41" and not "A".
                bytes.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        bytes.push_back(text[i]);
    }
    return bytes;
}

}  // namespace vd
