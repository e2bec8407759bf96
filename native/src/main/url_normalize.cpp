#include "main/url_normalize.hpp"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "common/utf8.hpp"

namespace vd {
namespace {

bool is_alpha(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The percent-encode sets, each a superset of the one before.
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

bool is_forbidden_host_code_point(char c) {
    switch (c) {
        case '\0':
        case '\t':
        case '\n':
        case '\r':
        case ' ':
        case '#':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
        case '@':
        case '[':
        case '\\':
        case ']':
        case '^':
        case '|':
            return true;
        default:
            return false;
    }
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

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool is_single_dot(std::string_view s) {
    return s == "." || equals_ignoring_case(s, "%2e");
}

bool is_double_dot(std::string_view s) {
    return s == ".." || equals_ignoring_case(s, ".%2e") || equals_ignoring_case(s, "%2e.") ||
           equals_ignoring_case(s, "%2e%2e");
}

// A path that begins with '/' (or is empty), as a list of encoded segments.
std::vector<std::string> parse_path(std::string_view path) {
    std::vector<std::string> segments;
    if (path.empty())
        return segments;
    path.remove_prefix(1);  // the leading '/'
    while (true) {
        const size_t slash = path.find('/');
        const bool last = slash == std::string_view::npos;
        const std::string_view raw = last ? path : path.substr(0, slash);
        if (is_double_dot(raw)) {
            if (!segments.empty())
                segments.pop_back();
            if (last)
                segments.emplace_back();
        } else if (is_single_dot(raw)) {
            if (last)
                segments.emplace_back();
        } else {
            segments.push_back(percent_encode(raw, EncodeSet::Path));
        }
        if (last)
            break;
        path.remove_prefix(slash + 1);
    }
    return segments;
}

std::optional<std::string> parse_host(std::string_view host) {
    if (host.starts_with('[')) {
        if (host.size() < 3 || !host.ends_with(']'))
            return std::nullopt;
        std::string out = "[";
        for (const char c : host.substr(1, host.size() - 2)) {
            if (!is_hex(c) && c != ':' && c != '.')
                return std::nullopt;
            out += lower(c);
        }
        return out + "]";
    }
    for (const char c : host) {
        if (is_forbidden_host_code_point(c))
            return std::nullopt;
    }
    return percent_encode(host, EncodeSet::C0Control);
}

// "host[:port]" after any userinfo. Answers the serialised host with its port.
std::optional<std::string> parse_host_and_port(std::string_view text) {
    size_t colon = std::string_view::npos;
    bool in_brackets = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[')
            in_brackets = true;
        else if (text[i] == ']')
            in_brackets = false;
        else if (text[i] == ':' && !in_brackets) {
            colon = i;
            break;
        }
    }
    const std::string_view host_text = text.substr(0, colon);
    if (host_text.empty() && colon != std::string_view::npos)
        return std::nullopt;  // a port without a host
    auto host = parse_host(host_text);
    if (!host)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return host;
    const std::string_view port_text = text.substr(colon + 1);
    if (port_text.empty())
        return host;
    unsigned long port = 0;
    for (const char c : port_text) {
        if (!is_digit(c))
            return std::nullopt;
        port = port * 10 + static_cast<unsigned long>(c - '0');
        if (port > 65535)
            return std::nullopt;
    }
    return *host + ":" + std::to_string(port);
}

// "user:password@host:port", the text between "//" and the path.
std::optional<std::string> parse_authority(std::string_view authority) {
    std::string userinfo;
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view info = authority.substr(0, at);
        const size_t colon = info.find(':');
        userinfo = percent_encode(info.substr(0, colon), EncodeSet::Userinfo);
        if (colon != std::string_view::npos) {
            const std::string password =
                percent_encode(info.substr(colon + 1), EncodeSet::Userinfo);
            if (!password.empty())
                userinfo += ":" + password;
        }
        authority.remove_prefix(at + 1);
        if (authority.empty())
            return std::nullopt;  // credentials without a host
        if (!userinfo.empty())
            userinfo += "@";
    }
    auto host = parse_host_and_port(authority);
    if (!host)
        return std::nullopt;
    return userinfo + *host;
}

}  // namespace

std::optional<std::string> normalize_url(std::string_view input) {
    const std::string text = clean_input(input);
    std::string_view rest = text;

    size_t colon = 0;
    if (rest.empty() || !is_alpha(rest[0]))
        return std::nullopt;
    while (colon < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[colon])) ||
                                   rest[colon] == '+' || rest[colon] == '-' || rest[colon] == '.'))
        ++colon;
    if (colon == rest.size() || rest[colon] != ':')
        return std::nullopt;
    std::string out;
    for (const char c : rest.substr(0, colon))
        out += lower(c);
    if (is_special_scheme(out))
        return std::nullopt;
    out += ':';
    rest.remove_prefix(colon + 1);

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

    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        auto authority = parse_authority(rest.substr(0, slash));
        if (!authority)
            return std::nullopt;
        out += "//" + *authority;
        for (const std::string& segment :
             parse_path(slash == std::string_view::npos ? "" : rest.substr(slash)))
            out += "/" + segment;
    } else if (rest.starts_with('/')) {
        const std::vector<std::string> segments = parse_path(rest);
        // Without a host, "/." keeps a path that begins with "//" from reading as an authority.
        if (segments.size() > 1 && segments.front().empty())
            out += "/.";
        for (const std::string& segment : segments)
            out += "/" + segment;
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
