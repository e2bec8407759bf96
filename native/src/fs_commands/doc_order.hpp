#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The number a segment starts with: its leading ASCII digits as an unsigned 32-bit value, 0 when
// the digits overflow it; none when the segment does not start with a digit.
std::optional<std::uint32_t> split_numeric_prefix(std::string_view segment);

// Page order of two ids ("/"-separated): in each folder "index" first, then digit-led segments
// by number, then the rest by bytes; a page comes directly before the pages below it.
bool doc_path_less(std::string_view a, std::string_view b);

// One id's segments with their class and number worked out once, for sorting many ids.
class DocOrderKey {
  public:
    explicit DocOrderKey(std::string_view id);
    friend bool operator<(const DocOrderKey& a, const DocOrderKey& b);

  private:
    struct Segment {
        std::string_view text;  // points into the id given to the constructor
        std::uint8_t rank;      // 0 index, 1 digit-led, 2 other
        std::uint32_t number;
    };
    std::vector<Segment> segments_;
};

}  // namespace vd
