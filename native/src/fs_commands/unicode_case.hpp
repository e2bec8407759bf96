#pragma once

#include <string>
#include <string_view>

namespace vd {

// Full Unicode case mapping that never consults the process locale: one character may map to
// several ("ß" upper-cases to "SS"). Input is UTF-8; an invalid byte is passed through as is.

// `text` with its first character upper-cased and the rest unchanged.
std::string upper_case_first(std::string_view text);

// `text` lower-cased character by character.
std::string lower_case(std::string_view text);

}  // namespace vd
