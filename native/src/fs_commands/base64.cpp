#include "fs_commands/base64.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstdio>

namespace vd {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

Error invalid_byte(unsigned char byte, size_t offset) {
    char text[64];
    std::snprintf(text, sizeof text, "invalid byte 0x%02X at offset %zu", byte, offset);
    return Error{text};
}

}  // namespace

Result<std::string> decode_base64(std::string_view text) {
    // libsodium decodes and checks the unused bits but only answers "no"; the fault it refused is
    // found here, faults inside the data before a wrong length, which says less.
    const size_t data_end = std::min(text.find_first_not_of(kAlphabet), text.size());
    if (data_end < text.size() && text[data_end] != '=')
        return invalid_byte(static_cast<unsigned char>(text[data_end]), data_end);
    if (text.size() % 4 != 0)
        return fail("invalid length " + std::to_string(text.size()) +
                    " (not a multiple of 4; padding missing?)");
    const std::string_view padding = text.substr(data_end);
    if (padding.size() > 2 || padding.find_first_not_of('=') != std::string_view::npos)
        return fail("invalid padding at offset " + std::to_string(data_end));
    std::string out(text.size() / 4 * 3 + 1, '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        // Bits beyond the last byte must be zero, or two texts would decode to the same bytes.
        return fail("invalid last symbol at offset " + std::to_string(data_end - 1));
    }
    out.resize(length);
    return out;
}

}  // namespace vd
