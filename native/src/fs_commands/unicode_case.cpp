/*
 * Changes the case of UTF-8 text through lookup tables. Both public functions rely on
 * append_mapped, which decodes one character, looks it up and appends either its mapping or its
 * original bytes. Positions advance by input bytes, because a mapping may differ in length from
 * what it replaces.
 */
#include "fs_commands/unicode_case.hpp"

#include "common/utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vd {
namespace {

// One table row: `code` becomes the first `length` values of `mapped`. Rows must be sorted by
// ascending `code`, or the binary search in find_mapping misses them.
struct CaseMapping {
    std::uint32_t code;
    std::uint8_t length;
    std::uint32_t mapped[3];
};

#include "fs_commands/unicode_case_table.inc"

struct Decoded {
    std::uint32_t code;
    size_t length;  // 0 for an invalid lead byte
};

// `i` must lie inside `s`, as the lead byte is read unchecked.
Decoded decode_at(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80)
        return {lead, 1};
    size_t need = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        need = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3;
        code = lead & 0x07;
    } else {
        return {lead, 0};
    }
    // A character cut off by the end of the text counts as invalid, before the loop could read
    // past the end.
    if (i + need >= s.size())
        return {lead, 0};
    for (size_t k = 1; k <= need; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return {lead, 0};
        // Each continuation byte adds six bits: for C3 9F, `code` starts as 3 and becomes 3 * 64 +
        // 0x1F = 0xDF.
        code = (code << 6) | (b(i + k) & 0x3F);
    }
    return {code, need + 1};
}

template <size_t N>
const CaseMapping* find_mapping(const CaseMapping (&table)[N], std::uint32_t code) {
    const auto* it =
        std::lower_bound(std::begin(table), std::end(table), code,
                         [](const CaseMapping& m, std::uint32_t c) { return m.code < c; });
    // lower_bound stops at the first row not below `code`, which may belong to a higher character.
    return it != std::end(table) && it->code == code ? it : nullptr;
}

// Returns the input bytes used, at least 1 even for an invalid byte, so the loop in lower_case
// always moves on.
template <size_t N>
size_t append_mapped(std::string& out, std::string_view text, size_t i,
                     const CaseMapping (&table)[N]) {
    const Decoded d = decode_at(text, i);
    if (d.length == 0) {
        out.push_back(text[i]);
        return 1;
    }
    if (const CaseMapping* m = find_mapping(table, d.code)) {
        for (size_t k = 0; k < m->length; ++k)
            append_utf8(out, m->mapped[k]);
    } else {
        out.append(text.substr(i, d.length));
    }
    return d.length;
}

}  // namespace

std::string upper_case_first(std::string_view text) {
    std::string out;
    if (text.empty())
        return out;
    out.reserve(text.size() + 3);
    const size_t first = append_mapped(out, text, 0, kUpperMappings);
    out.append(text.substr(first));
    return out;
}

std::string lower_case(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c));
            ++i;
            continue;
        }
        i += append_mapped(out, text, i, kLowerMappings);
    }
    return out;
}

}  // namespace vd
