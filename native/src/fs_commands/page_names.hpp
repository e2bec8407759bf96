#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vd {

// The file-name part made from a title: lower-case ASCII letters and digits, "-" for blanks,
// "-" and "_", other characters as separators ("Hello, World!" -> "hello--world"); "untitled"
// when nothing is left.
std::string slugify(std::string_view title);

// The longest name a page or folder may get in `folder`: the file system's own limit less the
// room that a save's temporary sibling, the temporary names of a move and a longer order prefix
// after renumbering need.
size_t page_name_limit(const std::string& folder);

// `prefix` "-" `slug` `extension`, the slug cut at a whole character (and cleared of hyphens
// left at its end) so the name is at most `limit` bytes; the title itself is kept elsewhere.
std::string fitted_page_name(std::string_view prefix, std::string_view slug,
                             std::string_view extension, size_t limit);

// One more than the highest two-digit order prefix in `folder` ("01" .. "99", then "100").
std::string next_page_prefix(const std::string& folder);

// The text a new page starts with, for a title the user typed (trimmed here).
std::string new_page_text(std::string_view title);

}  // namespace vd
