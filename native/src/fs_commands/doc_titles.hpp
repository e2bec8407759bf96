#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// The path with every trailing ".md" removed ("a.md.md" -> "a").
std::string_view strip_md_suffix(std::string_view path);

// The value of `key` in the page's front-matter block, unquoted, by the rules of the page's own
// reader: a line that the name starts, the last such line; none when absent or empty.
std::optional<std::string> front_matter_field(std::string_view content, std::string_view key);

// The text of the first "# " heading outside the first "---" ... "---" block; none without one.
std::optional<std::string> first_heading(std::string_view content);

// The title a file name gives: order prefix dropped, pieces between "-" capitalised and joined
// with spaces ("02-getting-started" -> "Getting Started").
std::string title_from_name(std::string_view name);

// The display title: front-matter title, else the first heading, else the name's title. Without
// content only the name counts.
std::string doc_title(std::string_view name, std::optional<std::string_view> content);

}  // namespace vd
