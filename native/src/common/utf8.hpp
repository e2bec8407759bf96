#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vd {

bool is_valid_utf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence that starts at byte `i` (1 for ASCII), or 0 when
// none does there (overlong forms, surrogates and code points above U+10FFFF are not well formed).
size_t utf8_sequence_length(std::string_view bytes, size_t i);

// Appends the UTF-8 encoding of the code point `code` (at most U+10FFFF, no surrogate).
void append_utf8(std::string& out, std::uint32_t code);

// File names and git output are bytes; the pages get text. Each maximal invalid subsequence
// becomes one U+FFFD, so the result is always valid UTF-8 and serialising it never throws.
std::string lossy_utf8(std::string_view bytes);

}  // namespace vd
