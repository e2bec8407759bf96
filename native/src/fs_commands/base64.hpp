#pragma once

#include <string>
#include <string_view>

#include "common/result.hpp"

namespace vd {

// Strict standard base64 (RFC 4648 alphabet, "=" padding required, no white space, unused bits
// zero). The error describes the first fault, e.g. "invalid byte 0x21 at offset 4".
Result<std::string> decode_base64(std::string_view text);

}  // namespace vd
