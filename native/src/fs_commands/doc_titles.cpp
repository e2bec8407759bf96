/*
 * Works out the title to show for a page, and reads single fields from its front matter. doc_title
 * asks front_matter_field, then first_heading, then title_from_name, and takes the first answer it
 * gets. Both readers of page text drop leading byte-order marks and then go line by line, without
 * changing the text. The helpers pass views around; a result becomes a string of its own when a
 * value is found.
 */
#include "fs_commands/doc_titles.hpp"

#include "common/text.hpp"
#include "fs_commands/unicode_case.hpp"

namespace vd {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A loop, not a single test, so several marks in a row are all removed.
std::string_view without_byte_order_marks(std::string_view content) {
    while (starts_with(content, kByteOrderMark))
        content.remove_prefix(kByteOrderMark.size());
    return content;
}

bool is_quote(char c) {
    return c == '"' || c == '\'';
}

// Cuts at most one quote from each end, and each end on its own, so a value with only an opening
// quote loses it too. Backslash escapes are resolved only between two double quotes: "a \"b\""
// gives a "b".
std::string unquote_value(std::string_view value) {
    // Decided before the quotes are cut. The length test keeps a lone quote from counting as both
    // ends.
    const bool double_quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (!value.empty() && is_quote(value.front()))
        value.remove_prefix(1);
    if (!value.empty() && is_quote(value.back()))
        value.remove_suffix(1);
    if (!double_quoted)
        return std::string(value);
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // Only an escaped quote or backslash is shortened; a backslash before another character,
        // or at the end, stays in the text.
        if (value[i] == '\\' && i + 1 < value.size() &&
            (value[i + 1] == '"' || value[i + 1] == '\\')) {
            out.push_back(value[++i]);
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The block without the blank lines and blanks around it: its first line with text counts
// without its indentation.
std::string_view trim_block(std::string_view block) {
    auto is_space = [](char c) { return is_blank(c) || c == '\r' || c == '\n'; };
    while (!block.empty() && is_space(block.front()))
        block.remove_prefix(1);
    while (!block.empty() && is_space(block.back()))
        block.remove_suffix(1);
    return block;
}

// The value of a line of the form name, optional blanks, ":", value, when the name (letters,
// digits, "_" and "-", starting the line) is `key`. Other lines (indented ones, list items,
// comments) are no field: they belong to nested blocks and other tools.
std::optional<std::string> field_value(std::string_view line, std::string_view key) {
    size_t name_end = 0;
    while (name_end < line.size() && is_name_char(line[name_end]))
        ++name_end;
    // The whole name is compared, so the key "title" does not match a line "titles: x".
    if (name_end == 0 || line.substr(0, name_end) != key)
        return std::nullopt;
    size_t colon = name_end;
    while (colon < line.size() && is_blank(line[colon]))
        ++colon;
    if (colon == line.size() || line[colon] != ':')
        return std::nullopt;
    // Only the first colon separates name and value: "title: A: B" gives "A: B".
    return unquote_value(trim_whitespace(line.substr(colon + 1)));
}

}  // namespace

std::string_view strip_md_suffix(std::string_view path) {
    while (ends_with(path, ".md"))
        path.remove_suffix(3);
    return path;
}

std::optional<std::string> front_matter_field(std::string_view content, std::string_view key) {
    content = without_byte_order_marks(content);
    if (!starts_with(content, "---"))
        return std::nullopt;
    content.remove_prefix(3);
    // The line break after the opening dashes is still in the text, so an empty block, "---"
    // directly followed by "---", is found as well.
    const size_t end = content.find("\n---");
    if (end == std::string_view::npos)
        return std::nullopt;
    // The last line of the name counts, as in the page's own reader, which writes the block back.
    std::optional<std::string> found;
    for_each_line(trim_block(content.substr(0, end)), [&](std::string_view line) {
        if (auto value = field_value(line, key))
            found = std::move(*value);
        return false;
    });
    // An empty last value hides an earlier one: "title: A" followed by "title:" gives none, and
    // doc_title goes on to the heading.
    if (found && found->empty())
        return std::nullopt;
    return found;
}

std::optional<std::string> first_heading(std::string_view content) {
    // A page saved with a byte-order mark still starts with its "---" line.
    content = without_byte_order_marks(content);
    // The first line that is just "---" opens the block and the second closes it. From Done on,
    // such lines are ordinary text, so a later rule cannot hide headings.
    enum class Rule { NotSeen, Inside, Done } rule = Rule::NotSeen;
    std::optional<std::string> found;
    for_each_line(content, [&](std::string_view line) {
        line = trim_whitespace(line);
        if (line == "---" && rule != Rule::Done) {
            rule = rule == Rule::NotSeen ? Rule::Inside : Rule::Done;
            return false;
        }
        // The blank must follow the first "#", so deeper headings such as "## Setup" are passed
        // over.
        if (rule == Rule::Inside || !starts_with(line, "# "))
            return false;
        const std::string_view text = trim_whitespace(line.substr(2));
        if (text.empty())
            return false;
        found = std::string(text);
        return true;
    });
    return found;
}

std::string title_from_name(std::string_view name) {
    // A name led by a digit loses everything up to its first dash, whatever the number's length:
    // "2024-review" gives "Review". Without a dash it stays whole.
    if (!name.empty() && name.front() >= '0' && name.front() <= '9') {
        if (const size_t dash = name.find('-'); dash != std::string_view::npos)
            name.remove_prefix(dash + 1);
    }
    std::string out;
    out.reserve(name.size() + 4);
    size_t start = 0;
    for (;;) {
        const size_t dash = name.find('-', start);
        const std::string_view piece = name.substr(
            start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        // start is 0 only for the first piece. An empty piece still adds its space, so "a--b"
        // keeps two spaces between its words.
        if (start != 0)
            out.push_back(' ');
        out += upper_case_first(piece);
        if (dash == std::string_view::npos)
            break;
        start = dash + 1;
    }
    return out;
}

std::string doc_title(std::string_view name, std::optional<std::string_view> content) {
    if (content) {
        if (auto title = front_matter_field(*content, "title"))
            return std::move(*title);
        if (auto heading = first_heading(*content))
            return std::move(*heading);
    }
    return title_from_name(name);
}

}  // namespace vd
