/*
 * Checks, repairs and writes UTF-8. One function judges the sequence at a position, and
 * validation, length lookup and lossy conversion all rest on it, so they agree on what is well
 * formed. It reports either the length to accept or the length to skip, at least 1 in both cases,
 * which is what makes the loops end.
 */
#include "common/utf8.hpp"

namespace vd {
namespace {

// Length of the valid UTF-8 sequence starting at `i`, or 0 with `bad` set to the length of the
// maximal invalid prefix (at least 1), following the Unicode "maximal subpart" practice.
size_t valid_sequence_length(std::string_view s, size_t i, size_t& bad) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out, as they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        // Only the second byte has a narrowed range: E0 and F0 raise its minimum to bar overlong
        // forms, ED lowers its maximum to bar surrogates, and F4 lowers it to stop at U+10FFFF.
        if (lead == 0xE0)
            lo = 0xA0;
        if (lead == 0xED)
            hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0)
            lo = 0x90;
        if (lead == 0xF4)
            hi = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    size_t k = 1;
    for (; k <= need; ++k) {
        if (i + k >= s.size())
            break;
        const unsigned char c = byte(i + k);
        const unsigned char min = k == 1 ? lo : 0x80;
        const unsigned char max = k == 1 ? hi : 0xBF;
        if (c < min || c > max)
            break;
    }
    if (k == need + 1)
        return need + 1;
    // `k` counts the bytes that fitted before the break. In E2 82 41 it is 2, so the pair becomes
    // one replacement and the "A" is read afresh; in E0 80 it is 1, and the 80 is then judged
    // alone.
    bad = k;
    return 0;
}

}  // namespace

// `i` has to be below the size, since the lead byte is read without a test.
size_t utf8_sequence_length(std::string_view bytes, size_t i) {
    size_t bad = 0;
    return valid_sequence_length(bytes, i, bad);
}

// The range of `code` is not tested here. U+20AC takes the three-byte branch: 0x20AC >> 12 is 2,
// giving E2, the middle six bits give 82 and the last six AC.
void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool is_valid_utf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        size_t bad = 0;
        const size_t n = valid_sequence_length(bytes, i, bad);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string lossy_utf8(std::string_view bytes) {
    if (is_valid_utf8(bytes))
        return std::string(bytes);
    std::string out;
    // One bad byte can grow to three, so the reserve is only a starting guess and the string may
    // still grow.
    out.reserve(bytes.size() + 8);
    for (size_t i = 0; i < bytes.size();) {
        size_t bad = 0;
        const size_t n = valid_sequence_length(bytes, i, bad);
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out.append("\xEF\xBF\xBD");
            i += bad;
        }
    }
    return out;
}

}  // namespace vd
