#include "git/git_text.hpp"

#include <charconv>

#include "common/text.hpp"

namespace vd {

std::string first_output_line(std::string_view text, std::string_view fallback) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (ends_with(line, "\r"))
            line.remove_suffix(1);
        if (const std::string_view trimmed = trim_whitespace(line); !trimmed.empty())
            return std::string(trimmed);
        start = end + 1;
    }
    return std::string(fallback);
}

std::optional<std::uint32_t> parse_count(std::string_view text) {
    std::string_view digits = trim_whitespace(text);
    if (starts_with(digits, "+"))
        digits.remove_prefix(1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::string_view without_line_end(std::string_view text) {
    if (ends_with(text, "\n"))
        text.remove_suffix(1);
    if (ends_with(text, "\r"))
        text.remove_suffix(1);
    return text;
}

}  // namespace vd
