#include "fs_commands/base64.hpp"

#include <array>
#include <cstdint>
#include <cstdio>

namespace vd {
namespace {

constexpr std::array<std::int8_t, 256> make_table() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table)
        v = -1;
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto kValues = make_table();

Error invalid_byte(unsigned char byte, size_t offset) {
    char text[64];
    std::snprintf(text, sizeof text, "invalid byte 0x%02X at offset %zu", byte, offset);
    return Error{text};
}

}  // namespace

Result<std::string> decode_base64(std::string_view text) {
    // Faults inside the data are reported before a wrong length, which says less.
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '=') {
            if (text.size() % 4 != 0)
                break;
            const size_t group_pos = i % 4;
            if (group_pos < 2 || text.size() - i != 4 - group_pos)
                return fail("invalid padding at offset " + std::to_string(i));
            for (size_t k = i; k < text.size(); ++k) {
                if (text[k] != '=')
                    return fail("invalid padding at offset " + std::to_string(i));
            }
            padding = text.size() - i;
            break;
        }
        if (kValues[byte] < 0)
            return invalid_byte(byte, i);
    }
    if (text.size() % 4 != 0)
        return fail("invalid length " + std::to_string(text.size()) +
                    " (not a multiple of 4; padding missing?)");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        const size_t symbols = i + 4 == text.size() ? 4 - padding : 4;
        for (size_t k = 0; k < 4; ++k) {
            group <<= 6;
            if (k < symbols)
                group |=
                    static_cast<std::uint32_t>(kValues[static_cast<unsigned char>(text[i + k])]);
        }
        const size_t produced = symbols - 1;
        // Bits beyond the last byte must be zero, or two texts would decode to the same bytes.
        if (produced < 3 && (group & (0xFFFFFFu >> (8 * produced))) != 0)
            return fail("invalid last symbol at offset " + std::to_string(i + symbols - 1));
        for (size_t k = 0; k < produced; ++k)
            out.push_back(static_cast<char>((group >> (16 - 8 * k)) & 0xFF));
    }
    return out;
}

}  // namespace vd
