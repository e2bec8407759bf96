/*
 * Splits an id at its slashes and gives each segment a rank and a number, so that sorting never
 * parses digits twice. The constructor of DocOrderKey does that work through split_numeric_prefix,
 * and operator< only compares the stored results. doc_path_less builds two keys for a single
 * comparison.
 */
#include "fs_commands/doc_order.hpp"

#include <limits>

namespace vd {

std::optional<std::uint32_t> split_numeric_prefix(std::string_view segment) {
    size_t digits = 0;
    std::uint64_t value = 0;
    bool overflow = false;
    while (digits < segment.size() && segment[digits] >= '0' && segment[digits] <= '9') {
        if (!overflow) {
            value = value * 10 + static_cast<std::uint64_t>(segment[digits] - '0');
            // Once the value passes 32 bits no more digits are added, so the 64-bit sum cannot
            // wrap: "4294967296-x" counts as 0.
            overflow = value > std::numeric_limits<std::uint32_t>::max();
        }
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return overflow ? 0u : static_cast<std::uint32_t>(value);
}

DocOrderKey::DocOrderKey(std::string_view id) {
    size_t start = 0;
    for (;;) {
        const size_t slash = id.find('/', start);
        const std::string_view text = id.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        Segment segment{text, 2, 0};
        if (text == "index") {
            segment.rank = 0;
        } else if (auto number = split_numeric_prefix(text)) {
            segment.rank = 1;
            segment.number = *number;
        }
        segments_.push_back(segment);
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
}

bool operator<(const DocOrderKey& a, const DocOrderKey& b) {
    const size_t n = std::min(a.segments_.size(), b.segments_.size());
    for (size_t i = 0; i < n; ++i) {
        const auto& x = a.segments_[i];
        const auto& y = b.segments_[i];
        if (x.rank != y.rank)
            return x.rank < y.rank;
        // Numbers compare by value, so "2-x" comes before "10-a", which bytes alone would reverse.
        // Equal numbers fall through to the bytes: "01-a" before "1-a".
        if (x.rank == 1 && x.number != y.number)
            return x.number < y.number;
        if (const int c = x.text.compare(y.text); c != 0)
            return c < 0;
    }
    return a.segments_.size() < b.segments_.size();
}

bool doc_path_less(std::string_view a, std::string_view b) {
    return DocOrderKey(a) < DocOrderKey(b);
}

}  // namespace vd
