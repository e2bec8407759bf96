/*
 * Derives window labels, display names and query values from folder paths, and reads the path back
 * out of a page address. Escaping and decoding are counterparts: a value escaped here survives the
 * splitting at '#', '?' and '&' in page_address_path.
 */
#include "main/window_label.hpp"

#include <cstdint>
#include <cstdio>

#include "common/paths.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"

namespace vd {
// XORs in each byte, then multiplies modulo 2^32, so the same text always gives the same label.
// Empty text gives "project-84222325".
std::string project_window_label(std::string_view canonical_folder_text) {
    std::uint32_t h = 0x84222325u;
    for (unsigned char byte : canonical_folder_text) {
        h ^= byte;
        h *= 0x1b3u;
    }
    // Eight digits, zero-padded, and the terminating null.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", h);
    return std::string("project-") + hex;
}

// One pass over the input, so the '%' of an added escape is not escaped again: "a b&c" becomes
// "a%20b%26c". Other bytes, non-ASCII included, pass unchanged.
std::string escape_query_value(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case ' ':
                out += "%20";
                break;
            case '#':
                out += "%23";
                break;
            case '%':
                out += "%25";
                break;
            case '&':
                out += "%26";
                break;
            case '+':
                out += "%2B";
                break;
            case '=':
                out += "%3D";
                break;
            case '?':
                out += "%3F";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string decode_window_query_value(std::string_view value) {
    return lossy_utf8(percent_decode_bytes(value));
}

std::string project_display_name(std::string_view canonical_folder_text) {
    auto name = file_name(canonical_folder_text);
    if (!name || name->empty() || !is_valid_utf8(*name))
        return "project";
    return *name;
}

// A '?' after the '#' belongs to the fragment and does not count.
bool page_address_has_query(std::string_view address) {
    const size_t hash = address.find('#');
    return address.substr(0, hash).find('?') != std::string_view::npos;
}

std::optional<std::string> page_address_path(std::string_view address) {
    const size_t hash = address.find('#');
    std::string_view before_fragment = address.substr(0, hash);
    const size_t question = before_fragment.find('?');
    if (question == std::string_view::npos)
        return std::nullopt;
    std::string_view query = before_fragment.substr(question + 1);
    size_t start = 0;
    for (;;) {
        const size_t amp = query.find('&', start);
        std::string_view piece =
            query.substr(start, amp == std::string_view::npos ? amp : amp - start);
        // Matches only at the start of a piece, and the first match wins: "x=1&path=a%20b" gives
        // "a b".
        if (starts_with(piece, "path="))
            return decode_window_query_value(piece.substr(5));
        if (amp == std::string_view::npos)
            return std::nullopt;
        start = amp + 1;
    }
}

bool window_label_has_facilities(std::string_view label) {
    return label == "picker" || label == "updater" || starts_with(label, "project-");
}

}  // namespace vd
