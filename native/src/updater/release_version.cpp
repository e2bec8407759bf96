/*
 * Parses release versions and orders them by semantic versioning rules. Parsing cuts the text from
 * the back, build part first, then pre-release, so that three plain numbers remain. The ordering
 * relies on what parsing enforces: numeric identifiers carry no leading zeros, which lets them be
 * compared by length without conversion.
 */
#include "updater/release_version.hpp"

#include <charconv>

namespace vd {
namespace {

bool all_digits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool identifier_chars(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Empty parts are kept: "1..2" gives three parts and an empty text gives one empty part. The
// checks on each part then refuse misplaced dots.
std::vector<std::string_view> split_dots(std::string_view s) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t dot = s.find('.');
        parts.push_back(s.substr(0, dot));
        if (dot == std::string_view::npos)
            return parts;
        s.remove_prefix(dot + 1);
    }
}

bool read_number(std::string_view s, std::uint64_t& out) {
    // "01" is no version number: it would make two spellings of one version.
    if (!all_digits(s) || (s.size() > 1 && s[0] == '0'))
        return false;
    // A number too large for 64 bits, such as 18446744073709551616, sets ec and is refused instead
    // of wrapping.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
    const bool a_num = all_digits(a), b_num = all_digits(b);
    if (a_num && b_num) {
        // Without leading zeros the longer number is the larger, so "9" sorts before "10", and
        // equal lengths compare correctly as text. Identifiers of any length work, as none is
        // converted.
        if (a.size() != b.size())
            return a.size() <=> b.size();
        return a <=> b;
    }
    // A numeric identifier ranks below one with letters: "1" comes before "alpha".
    if (a_num != b_num)
        return a_num ? std::strong_ordering::less : std::strong_ordering::greater;
    return a <=> b;
}

}  // namespace

std::strong_ordering ReleaseVersion::operator<=>(const ReleaseVersion& other) const {
    if (auto c = major <=> other.major; c != 0)
        return c;
    if (auto c = minor <=> other.minor; c != 0)
        return c;
    if (auto c = patch <=> other.patch; c != 0)
        return c;
    // With equal numbers, the version without a pre-release is the newer: 1.0.0 follows
    // 1.0.0-rc.1.
    if (pre_release.empty() != other.pre_release.empty())
        return pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    for (size_t i = 0; i < pre_release.size() && i < other.pre_release.size(); ++i) {
        if (auto c = compare_identifier(pre_release[i], other.pre_release[i]); c != 0)
            return c;
    }
    // When the shared identifiers are equal, the longer list wins: alpha comes before alpha.1.
    return pre_release.size() <=> other.pre_release.size();
}

Result<ReleaseVersion> parse_release_version(std::string_view text) {
    const std::string quoted = "\"" + std::string(text) + "\"";
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == 'v')
        rest.remove_prefix(1);
    // Cut off before the search for a hyphen, because a build part may contain one: in "1.0.0+a-b"
    // it starts no pre-release. The build part is checked but not stored, so it has no effect on
    // the ordering.
    if (const size_t plus = rest.find('+'); plus != std::string_view::npos) {
        for (std::string_view part : split_dots(rest.substr(plus + 1))) {
            if (!identifier_chars(part))
                return fail("invalid version " + quoted);
        }
        rest = rest.substr(0, plus);
    }
    ReleaseVersion version;
    // Only the first hyphen separates; in "1.0.0-rc-1" the identifier is "rc-1".
    if (const size_t dash = rest.find('-'); dash != std::string_view::npos) {
        for (std::string_view part : split_dots(rest.substr(dash + 1))) {
            // "rc.01" is refused, while "rc.0" and "rc.01a" pass, since the zero rule concerns
            // purely numeric identifiers.
            if (!identifier_chars(part) || (all_digits(part) && part.size() > 1 && part[0] == '0'))
                return fail("invalid version " + quoted);
            version.pre_release.emplace_back(part);
        }
        rest = rest.substr(0, dash);
    }
    const auto core = split_dots(rest);
    if (core.size() != 3 || !read_number(core[0], version.major) ||
        !read_number(core[1], version.minor) || !read_number(core[2], version.patch)) {
        return fail("invalid version " + quoted);
    }
    return version;
}

}  // namespace vd
