#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// "project-" and eight lower-case hex digits of the low 32 bits of FNV-1a over the UTF-8 bytes of
// the canonical folder text. The label depends only on that text, so one folder never gets two
// windows however its path was spelled.
std::string project_window_label(std::string_view canonical_folder_text);

// Copies the folder text into a query value, replacing exactly space # % & + = ?. Everything else
// (non-ASCII letters included) is left for the web view's URL parser to encode.
std::string escape_query_value(std::string_view text);

// '%' with two hex digits is that byte, everything else is itself ('+' stays '+'); the bytes are
// then read as UTF-8 with U+FFFD for invalid sequences.
std::string decode_window_query_value(std::string_view value);

// The folder's last component, or "project" when there is none (the file-system root).
std::string project_display_name(std::string_view canonical_folder_text);

// The "path" parameter read back from a window's page address: the first '&'-piece of the query
// that begins with "path=", decoded; none without a query or such a piece.
std::optional<std::string> page_address_path(std::string_view address);

// Whether the page address has a query at all ("?" before any "#").
bool page_address_has_query(std::string_view address);

// The windows that get the framework facilities: "picker", "updater" and every "project-*".
bool window_label_has_facilities(std::string_view label);

}  // namespace vd
