#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace vd {

// A release version as the manifest writes it: MAJOR.MINOR.PATCH, an optional pre-release after
// "-" and optional build data after "+" (ignored when comparing); a leading "v" is allowed.
struct ReleaseVersion {
    std::uint64_t major = 0, minor = 0, patch = 0;
    std::vector<std::string> pre_release;  // dot-separated identifiers, empty for a release

    // Semantic-versioning precedence: a pre-release sorts before its release; numeric
    // identifiers compare as numbers and before alphanumeric ones.
    std::strong_ordering operator<=>(const ReleaseVersion& other) const;
    bool operator==(const ReleaseVersion& other) const {
        return (*this <=> other) == std::strong_ordering::equal;
    }
};

Result<ReleaseVersion> parse_release_version(std::string_view text);

}  // namespace vd
