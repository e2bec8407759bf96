#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// The first line of `text` that is not blank, trimmed; `fallback` when there is none. Lines end at
// "\n"; a "\r" before it belongs to the break.
std::string first_output_line(std::string_view text, std::string_view fallback = "Up to date");

// A count as rev-list prints it: trimmed, optional leading "+", decimal, fits in 32 bits.
std::optional<std::uint32_t> parse_count(std::string_view text);

// `text` without one trailing "\n" (and a "\r" before it): for outputs that are one path or
// name, where any other white space belongs to the value.
std::string_view without_line_end(std::string_view text);

}  // namespace vd
