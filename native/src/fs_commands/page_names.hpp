#pragma once

#include <string>
#include <string_view>

namespace vd {

// The file-name part made from a title: lower-case ASCII letters and digits, "-" for blanks,
// "-" and "_", other characters as separators ("Hello, World!" -> "hello--world"); "untitled"
// when nothing is left.
std::string slugify(std::string_view title);

// One more than the highest two-digit order prefix in `folder` ("01" .. "99", then "100").
std::string next_page_prefix(const std::string& folder);

// The text a new page starts with, for a title the user typed (trimmed here).
std::string new_page_text(std::string_view title);

}  // namespace vd
