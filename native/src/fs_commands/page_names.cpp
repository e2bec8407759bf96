#include "fs_commands/page_names.hpp"

#include <dirent.h>
#include <unistd.h>

#include <memory>

#include "common/temp_files.hpp"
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

size_t page_name_limit(const std::string& folder) {
    constexpr long kCommonLimit = 255;
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = kCommonLimit;
    // A save writes ".<name>.<16 hex>.tmp" beside the page; a move's temporary names add less.
    // One more byte lets the prefix grow from "99" to "100".
    const size_t room = temporary_sibling_name("", 0).size() + 1;
    return static_cast<size_t>(limit) > room ? static_cast<size_t>(limit) - room : 1;
}

std::string fitted_page_name(std::string_view prefix, std::string_view slug,
                             std::string_view extension, size_t limit) {
    const size_t fixed = prefix.size() + 1 + extension.size();
    if (fixed + slug.size() > limit) {
        size_t keep = limit > fixed ? limit - fixed : 0;
        // Never between the bytes of one character.
        while (keep > 0 && keep < slug.size() &&
               (static_cast<unsigned char>(slug[keep]) & 0xC0) == 0x80)
            --keep;
        slug = trim_char(slug.substr(0, keep), '-');
        if (slug.empty())
            slug = "untitled";
    }
    std::string name;
    name.reserve(fixed + slug.size());
    name.append(prefix).append("-").append(slug).append(extension);
    return name;
}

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
