#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// Parses `text` as an absolute URL and answers its serialisation by the WHATWG URL Standard: the
// scheme in lower case, the host, path, query and fragment percent-encoded with their sets (every
// non-ASCII character as the %XX escapes of its UTF-8 bytes), "." and ".." path segments
// resolved. Only schemes without special rules are parsed (http, https, ws, wss, ftp and file
// answer none), which covers the program's own link scheme. libcurl's URL parser reads the
// authority (a bracketed host is checked as an IPv6 address and kept in lower case) and resolves
// the path's dot segments. Bytes that are not UTF-8 count as U+FFFD.
std::optional<std::string> normalize_url(std::string_view text);

// The scheme of a serialisation that `normalize_url` answered: the text before the first ':'.
std::string_view url_scheme(std::string_view normalized);

}  // namespace vd
