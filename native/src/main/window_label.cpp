#include "main/window_label.hpp"

#include <cstdint>
#include <cstdio>

#include "common/paths.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"

namespace vd {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string project_window_label(std::string_view canonical_folder_text) {
    std::uint32_t h = 0x84222325u;
    for (unsigned char byte : canonical_folder_text) {
        h ^= byte;
        h *= 0x1b3u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", h);
    return std::string("project-") + hex;
}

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
    std::string bytes;
    bytes.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            const int hi = hex_value(value[i + 1]);
            const int lo = hex_value(value[i + 2]);
            if (hi >= 0 && lo >= 0) {
                bytes.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        bytes.push_back(value[i]);
    }
    return lossy_utf8(bytes);
}

std::string project_display_name(std::string_view canonical_folder_text) {
    auto name = file_name(canonical_folder_text);
    if (!name || name->empty() || !is_valid_utf8(*name))
        return "project";
    return *name;
}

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
