#include "main/url_normalize.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>

#include "common/curl_library.hpp"
#include "common/utf8.hpp"

namespace vd {
namespace {

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The percent-encode sets, each a superset of the one before. libcurl encodes only spaces and
// bytes above 0x7F (and a space in a query as "+", which changes the value), so the sets are
// applied here, to the parts libcurl has taken apart.
enum class EncodeSet { C0Control, Fragment, Query, Path, Userinfo };

bool in_set(unsigned char c, EncodeSet set) {
    if (c < 0x20 || c > 0x7E)
        return true;
    switch (set) {
        case EncodeSet::C0Control:
            return false;
        case EncodeSet::Fragment:
            return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
        case EncodeSet::Query:
            return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
        case EncodeSet::Path:
            return in_set(c, EncodeSet::Query) || c == '?' || c == '^' || c == '`' || c == '{' ||
                   c == '}';
        case EncodeSet::Userinfo:
            return in_set(c, EncodeSet::Path) || c == '/' || c == ':' || c == ';' || c == '=' ||
                   c == '@' || (c >= '[' && c <= '^') || c == '|';
    }
    return false;
}

std::string percent_encode(std::string_view text, EncodeSet set) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (in_set(c, set)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

bool is_special_scheme(std::string_view scheme) {
    static constexpr std::array<std::string_view, 6> kSpecial = {"ftp",   "file", "http",
                                                                 "https", "ws",   "wss"};
    for (const std::string_view s : kSpecial) {
        if (s == scheme)
            return true;
    }
    return false;
}

// libcurl lets these through in a host name; the URL Standard does not.
bool has_forbidden_host_code_point(std::string_view host) {
    return host.find_first_of(std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17)) !=
           std::string_view::npos;
}

// Leading and trailing C0 controls and spaces go; tabs and line breaks go everywhere.
std::string clean_input(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20)
        --end;
    std::string out;
    out.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        if (text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
            out += text[i];
    }
    return lossy_utf8(out);
}

// The length of the scheme before its ':', or 0 when the text begins with none.
size_t scheme_length(std::string_view text) {
    if (text.empty() || std::isalpha(static_cast<unsigned char>(text[0])) == 0)
        return 0;
    size_t end = 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 ||
                                 text[end] == '+' || text[end] == '-' || text[end] == '.'))
        ++end;
    return end < text.size() && text[end] == ':' ? end : 0;
}

// The URL Standard reads "%2e" as "." in a path segment; libcurl resolves only the plain dots.
std::string plain_dot_segments(std::string_view path) {
    auto equals_ignoring_case = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (lower(a[i]) != lower(b[i]))
                return false;
        }
        return true;
    };
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, slash - start);
        if (equals_ignoring_case(segment, "%2e"))
            out += ".";
        else if (equals_ignoring_case(segment, ".%2e") || equals_ignoring_case(segment, "%2e.") ||
                 equals_ignoring_case(segment, "%2e%2e"))
            out += "..";
        else
            out += segment;
        if (slash < path.size())
            out += '/';
        start = slash + 1;
    }
    return out;
}

struct Hierarchy {
    std::string authority;  // "user:password@host:port", serialised
    std::string path;       // with its dot segments resolved
};

// "//authority/path" or "/path" after the scheme, through libcurl's parser. libcurl reads only
// URLs with an authority, so a path without one goes through behind a placeholder host.
std::optional<Hierarchy> parse_hierarchy(const CurlLibrary& curl, std::string_view scheme,
                                         std::string_view rest) {
    const bool has_authority = rest.starts_with("//");
    const std::string_view after = has_authority ? rest.substr(2) : rest;
    const size_t slash = std::min(after.find('/'), after.size());
    const std::string_view authority = has_authority ? after.substr(0, slash) : "placeholder";
    const std::string path = percent_encode(
        plain_dot_segments(after.substr(has_authority ? slash : 0)), EncodeSet::Path);

    const std::string text = std::string(scheme) + "://" + std::string(authority) + path;
    std::unique_ptr<CURLU, CurlUrlCleanup> url(curl.url(), {&curl});
    if (!url || curl.url_set(url.get(), CURLUPART_URL, text.c_str(),
                             CURLU_NON_SUPPORT_SCHEME | CURLU_NO_AUTHORITY | CURLU_ALLOW_SPACE) !=
                    CURLUE_OK)
        return std::nullopt;

    Hierarchy out;
    // libcurl adds "/" to an empty path; the URL Standard keeps it empty.
    if (!path.empty())
        out.path = curl_url_part(curl, url.get(), CURLUPART_PATH);
    if (!has_authority)
        return out;
    std::string host = curl_url_part(curl, url.get(), CURLUPART_HOST);
    if (host.starts_with('[')) {
        for (char& c : host)
            c = lower(c);
    } else if (has_forbidden_host_code_point(host)) {
        return std::nullopt;
    }
    const std::string user =
        percent_encode(curl_url_part(curl, url.get(), CURLUPART_USER), EncodeSet::Userinfo);
    const std::string password =
        percent_encode(curl_url_part(curl, url.get(), CURLUPART_PASSWORD), EncodeSet::Userinfo);
    if (!user.empty() || !password.empty())
        out.authority = user + (password.empty() ? "" : ":" + password) + "@";
    out.authority += percent_encode(host, EncodeSet::C0Control);
    if (const std::string port = curl_url_part(curl, url.get(), CURLUPART_PORT); !port.empty())
        out.authority += ":" + port;
    return out;
}

}  // namespace

std::optional<std::string> normalize_url(std::string_view input) {
    const std::string text = clean_input(input);
    const size_t colon = scheme_length(text);
    if (colon == 0)
        return std::nullopt;
    std::string scheme;
    for (const char c : std::string_view(text).substr(0, colon))
        scheme += lower(c);
    if (is_special_scheme(scheme))
        return std::nullopt;
    std::string_view rest = std::string_view(text).substr(colon + 1);

    // The fragment and the query end the hierarchical part; the fragment also ends the query.
    std::optional<std::string_view> fragment, query;
    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    if (const size_t question = rest.find('?'); question != std::string_view::npos) {
        query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }

    std::string out = scheme + ":";
    if (rest.starts_with('/')) {
        // A URL that libcurl cannot be loaded to read is no URL the program can use.
        const CurlLibrary* curl = curl_library();
        auto parts = curl ? parse_hierarchy(*curl, scheme, rest) : std::nullopt;
        if (!parts)
            return std::nullopt;
        if (rest.starts_with("//"))
            out += "//" + parts->authority;
        else if (parts->path.starts_with("//"))
            // Without a host, "/." keeps a path that begins with "//" from reading as an authority.
            out += "/.";
        out += parts->path;
    } else {
        out += percent_encode(rest, EncodeSet::C0Control);
    }

    if (query)
        out += "?" + percent_encode(*query, EncodeSet::Query);
    if (fragment)
        out += "#" + percent_encode(*fragment, EncodeSet::Fragment);
    return out;
}

std::string_view url_scheme(std::string_view normalized) {
    return normalized.substr(0, normalized.find(':'));
}

}  // namespace vd
