#pragma once

#include <string>
#include <string_view>

namespace vd {

bool is_valid_utf8(std::string_view bytes);

// File names and git output are bytes; the pages get text. Each maximal invalid subsequence
// becomes one U+FFFD, so the result is always valid UTF-8 and serialising it never throws.
std::string lossy_utf8(std::string_view bytes);

}  // namespace vd
