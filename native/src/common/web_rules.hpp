#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace vd {

// The origin the embedded UI is served under, and the scheme pages load local files through.
inline constexpr std::string_view app_scheme = "verdalune-app";
inline constexpr std::string_view app_origin = "verdalune-app://localhost";
inline constexpr std::string_view asset_scheme = "asset";
inline constexpr std::string_view asset_url_prefix = "asset://localhost/";

// Percent-decodes a URL component: '%' and two hex digits is a byte, anything else stays; the
// bytes are read as UTF-8 with U+FFFD for invalid sequences.
std::string percent_decode(std::string_view text);

// The key an app-origin request path names: one trailing '/' dropped, percent-decoded, the empty
// path meaning "/index.html".
std::string app_request_key(std::string_view url_path);

// The table key that answers a request path: the key itself, then key + ".html", key +
// "/index.html" and finally "/index.html", so the page answers every path that names no file.
// None only when the table lacks even the page.
std::optional<std::string> lookup_app_asset(std::string_view url_path,
                                            const std::function<bool(std::string_view)>& has_key);

// The content type served for a file name, chosen by its extension.
std::string_view content_type_for(std::string_view file_name);

// The asset-scheme address of a local file: the prefix and the path as encodeURIComponent
// writes it. The page side builds the same text.
std::string file_src_url(std::string_view path);

// True when the path has a ".project" folder directly followed by "docs" with something below
// it; "." and ".." must have been resolved already.
bool path_in_docs_scope(std::string_view resolved_path);

// Resolves the file an asset-scheme request names: percent-decoded, NUL refused, links and ".."
// resolved by the file system, then it must lie in a docs root and be a regular file. Checking
// the resolved path means a link committed under _assets cannot reach files outside every docs
// root. The error text says why the request is refused.
Result<std::string> resolve_asset_request(std::string_view url_path);

// The same check for a plain absolute path (no percent-decoding): the canonical path of a regular
// file inside a docs root, or why not.
Result<std::string> resolve_docs_file(std::string_view file_path);

// The opener accepts mail, telephone and web addresses only:
// ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+
bool opener_target_allowed(std::string_view target);

enum class NavigationVerdict {
    Allow,           // a place on the window's own page: the document stays
    LoadOwnPage,     // the window's own page loaded anew (a reload): its document goes
    LoadBlank,       // about:blank or about:srcdoc: an empty page no bridge answers, but the
                     // window's page goes
    OpenExternally,  // http(s), mailto, tel: handed to the system's handler instead
    Refuse,          // everything else: other addresses of the app, asset-scheme documents, other
                     // schemes
};

// What a window's view does with a navigation to `uri`. `own_address` is the address the program
// opened the window with, on `origin` (the embedded scheme, or the development server): a window
// shows that page only, and changes screen or project only through the program's own commands,
// never because its content pointed somewhere. `reload` is whether the engine calls the
// navigation a reload. The engine does not say which frame navigates; the app shows no frames, so
// every navigation is judged as one of the window's page.
NavigationVerdict classify_navigation(std::string_view uri, std::string_view origin,
                                      std::string_view own_address, bool reload);

// Whether `uri` belongs to `origin` (same scheme, host and port; "origin/" or "origin" exactly,
// "origin?..." and "origin#..." too).
bool uri_has_origin(std::string_view uri, std::string_view origin);

}  // namespace vd
