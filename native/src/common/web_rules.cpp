/*
 * Holds the rules for what the program's web views may load: which embedded asset answers a path,
 * which files on disk may be served, and where a navigation or an opened link may go. Asset
 * requests are percent-decoded, resolved on disk and only then tested against the docs scope, in
 * that order. The remaining functions decide from text alone, and what matches no rule is refused
 * or, for content types, given a generic one.
 */
#include "common/web_rules.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>

#include "common/paths.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"

namespace vd {
namespace {

std::string_view extension_of(std::string_view name) {
    const size_t slash = name.rfind('/');
    // The folders are cut off first, so a dot in "v1.2/readme" is not taken for the start of an
    // extension.
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    return name.substr(dot + 1);
}

// The length in bytes of the word character at `pos` (ASCII letters, digits, '_' and, as Unicode
// word classes go, every non-ASCII code point), or 0 for none.
size_t word_char_length(std::string_view s, size_t pos) {
    if (pos >= s.size())
        return 0;
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        return word ? 1 : 0;
    }
    // Takes the lead byte and its continuation bytes, so the caller's next position falls on a
    // character start.
    size_t len = 1;
    while (pos + len < s.size() && (static_cast<unsigned char>(s[pos + len]) & 0xC0) == 0x80)
        ++len;
    return len;
}

}  // namespace

std::string percent_decode(std::string_view text) {
    return lossy_utf8(percent_decode_bytes(text));
}

std::string app_request_key(std::string_view url_path) {
    // One trailing slash is dropped, so "/guide/" and "/guide" share the key "/guide", while "/"
    // and an empty path both end up at "/index.html".
    if (!url_path.empty() && url_path.back() == '/')
        url_path.remove_suffix(1);
    std::string decoded = percent_decode(url_path);
    if (decoded.empty())
        return "/index.html";
    if (decoded.front() == '/')
        decoded.erase(0, 1);
    return "/" + decoded;
}

std::optional<std::string> lookup_app_asset(std::string_view url_path,
                                            const std::function<bool(std::string_view)>& has_key) {
    const std::string key = app_request_key(url_path);
    // The order is the precedence: "/guide" tries "/guide", "/guide.html", "/guide/index.html" and
    // then the main page. An unknown path thus gets "/index.html", and none is answered only if
    // that is absent too.
    for (std::string candidate :
         {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
        if (has_key(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::string_view content_type_for(std::string_view file_name) {
    struct Type {
        std::string_view extension;
        std::string_view content_type;
    };
    // The array size has to equal the number of rows. With fewer rows, the blank entries left over
    // would match a name without an extension and answer an empty type.
    static constexpr std::array<Type, 22> types{{
        {"html", "text/html"},
        {"htm", "text/html"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"css", "text/css"},
        {"json", "application/json"},
        {"map", "application/json"},
        {"wasm", "application/wasm"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"avif", "image/avif"},
        {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},
        {"woff2", "font/woff2"},
        {"woff", "font/woff"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"eot", "application/vnd.ms-fontobject"},
        {"txt", "text/plain"},
    }};
    const std::string_view ext = extension_of(file_name);
    for (const Type& t : types) {
        if (equals_ignoring_ascii_case(ext, t.extension))
            return t.content_type;
    }
    return "application/octet-stream";
}

// Encodes the whole path as a single component, slashes included: "/a b" is appended as
// "%2Fa%20b". resolve_asset_request undoes this.
std::string file_src_url(std::string_view path) {
    // encodeURIComponent leaves A-Z a-z 0-9 - _ . ! ~ * ' ( ) as they are.
    static constexpr std::string_view unreserved = "-_.!~*'()";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out(asset_url_prefix);
    for (char ch : path) {
        // Unsigned, so a byte above 0x7F gives a table index from 8 to 15 in the shift below and
        // not a negative one.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || unreserved.find(ch) != std::string_view::npos;
        if (keep) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Expects a path already resolved by canonicalize, because the answer is given at the first
// component below "docs". "/p/.project/docs/a.md" is in scope; "/p/.project/docs" itself and
// "/p/.project/x/docs/a.md" are not.
bool path_in_docs_scope(std::string_view resolved_path) {
    // Walk the components; a ".project" directly followed by "docs" opens the scope, and the
    // file must be at least one component below that "docs".
    std::string_view previous;
    bool after_docs_root = false;
    size_t pos = 0;
    while (pos < resolved_path.size()) {
        while (pos < resolved_path.size() && resolved_path[pos] == '/')
            ++pos;
        const size_t start = pos;
        while (pos < resolved_path.size() && resolved_path[pos] != '/')
            ++pos;
        std::string_view part = resolved_path.substr(start, pos - start);
        if (part.empty())
            break;
        if (part == "." || part == "..")
            return false;
        // Tested before the match below, so the "docs" component cannot count as its own content.
        if (after_docs_root)
            return true;
        if (previous == ".project" && part == "docs")
            after_docs_root = true;
        previous = part;
    }
    return false;
}

Result<std::string> resolve_asset_request(std::string_view url_path) {
    std::string_view encoded = url_path;
    if (!encoded.empty() && encoded.front() == '/')
        encoded.remove_prefix(1);
    // Decodes to raw bytes and not through percent_decode, whose U+FFFD replacements would name a
    // different file when a file name is not valid UTF-8.
    return resolve_docs_file(percent_decode_bytes(encoded));
}

Result<std::string> resolve_docs_file(std::string_view file_path) {
    const std::string bytes(file_path);
    // c_str() would end at the NUL, and the file system would be asked about a shorter path than
    // the one given.
    if (bytes.find('\0') != std::string::npos)
        return fail("access denied: the path contains a NUL byte");
    // A missing leading slash is added, so the path is never taken relative to the working
    // directory.
    const std::string path = (!bytes.empty() && bytes.front() == '/') ? bytes : "/" + bytes;
    auto resolved = canonicalize(path);
    if (!resolved)
        return fail("not found: " + resolved.error().text);
    // The scope is tested on the resolved path: a link inside a docs folder that leads elsewhere
    // is refused, and a link from outside into one is accepted.
    if (!path_in_docs_scope(*resolved))
        return fail("access denied: the file is not inside a docs folder");
    if (!is_regular_file(*resolved))
        return fail("access denied: not a regular file");
    return std::move(resolved).value();
}

// Schemes are matched in lower case only. "tel:12" passes, while "tel:1" has no second character
// and "tel:+1" does not begin with a word character.
bool opener_target_allowed(std::string_view target) {
    size_t prefix = 0;
    if (starts_with(target, "mailto:"))
        prefix = 7;
    else if (starts_with(target, "tel:"))
        prefix = 4;
    else if (starts_with(target, "https://"))
        prefix = 8;
    else if (starts_with(target, "http://"))
        prefix = 7;
    else
        return false;
    // \w+ then .+ : one word character, and then either a second word character or any
    // character but a line end.
    const size_t first = word_char_length(target, prefix);
    if (first == 0)
        return false;
    const size_t next = prefix + first;
    if (next >= target.size())
        return false;
    return word_char_length(target, next) > 0 || target[next] != '\n';
}

bool uri_has_origin(std::string_view uri, std::string_view origin) {
    if (!starts_with(uri, origin))
        return false;
    if (uri.size() == origin.size())
        return true;
    const char next = uri[origin.size()];
    return next == '/' || next == '?' || next == '#';
}

NavigationVerdict classify_navigation(std::string_view uri, std::string_view origin,
                                      std::string_view own_address, bool reload) {
    if (uri_has_origin(uri, origin)) {
        const size_t hash = uri.find('#');
        // Both sides are compared without their fragments; when there is no "#", find gives npos
        // and substr keeps the whole text. The query counts, so another query is another page.
        if (uri.substr(0, hash) != own_address.substr(0, own_address.find('#')))
            return NavigationVerdict::Refuse;
        // With a fragment the engine only scrolls to it; without one it loads the page again.
        return hash != std::string_view::npos && !reload ? NavigationVerdict::Allow
                                                         : NavigationVerdict::LoadOwnPage;
    }
    // Exact matches only; "about:blank#x" falls through to the refusal at the end.
    if (uri == "about:blank" || uri == "about:srcdoc")
        return NavigationVerdict::LoadBlank;
    if (starts_with(uri, "http://") || starts_with(uri, "https://") ||
        starts_with(uri, "mailto:") || starts_with(uri, "tel:"))
        return NavigationVerdict::OpenExternally;
    return NavigationVerdict::Refuse;
}

}  // namespace vd
