#pragma once

#include <cstddef>

#include "common/json.hpp"

namespace vd {

// How deep a message from a page may nest. Far beyond any real call; writing a value back
// recurses once per level, so a deeper one would overflow the stack.
inline constexpr std::size_t kMaxMessageDepth = 256;

// Whether `value` nests no deeper than `max_depth` levels of arrays and objects (a scalar is
// depth 0). Walks without recursion, so any parsed value can be checked.
bool json_depth_within(const Json& value, std::size_t max_depth);

}  // namespace vd
