#include "fs_commands/page_names.hpp"

#include <dirent.h>

#include <memory>

#include "common/text.hpp"
#include "fs_commands/dir_handle.hpp"
#include "fs_commands/unicode_case.hpp"

namespace vd {

std::string slugify(std::string_view title) {
    const std::string lowered = lower_case(trim_whitespace(title));
    std::string slug;
    slug.reserve(lowered.size());
    bool pending_separator = false;
    for (size_t i = 0; i < lowered.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(lowered[i]);
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const bool hyphen = c == ' ' || c == '-' || c == '_';
        if (!keep && !hyphen) {
            // A separator; the continuation bytes of a non-ASCII character are part of it.
            pending_separator = true;
            continue;
        }
        if (pending_separator && !slug.empty())
            slug.push_back('-');
        pending_separator = false;
        slug.push_back(keep ? static_cast<char>(c) : '-');
    }
    const std::string_view trimmed = trim_char(slug, '-');
    return trimmed.empty() ? std::string("untitled") : std::string(trimmed);
}

namespace {

// The value of a "NN-" or "+N-" name start, or -1 when the name does not count.
int two_digit_prefix(std::string_view name) {
    if (name.size() < 3 || name[2] != '-')
        return -1;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (digit(name[0]) && digit(name[1]))
        return (name[0] - '0') * 10 + (name[1] - '0');
    if (name[0] == '+' && digit(name[1]))
        return name[1] - '0';
    return -1;
}

}  // namespace

std::string next_page_prefix(const std::string& folder) {
    int highest = 0;
    DirHandle dir(opendir(folder.c_str()));
    if (dir) {
        while (const dirent* entry = readdir(dir.get()))
            highest = std::max(highest, two_digit_prefix(entry->d_name));
    }
    const int next = highest + 1;
    if (next >= 100)
        return std::to_string(next);
    return std::string{static_cast<char>('0' + next / 10), static_cast<char>('0' + next % 10)};
}

std::string new_page_text(std::string_view title) {
    const std::string_view trimmed = trim_whitespace(title);
    std::string quoted;
    quoted.reserve(trimmed.size() + 4);
    for (const char c : trimmed) {
        // The quote alone is escaped, as every stored page has it; a backslash stays as typed.
        if (c == '"')
            quoted.push_back('\\');
        quoted.push_back(c);
    }
    return "---\ntitle: \"" + quoted + "\"\n---\n\n# " + std::string(trimmed) + "\n";
}

}  // namespace vd
