/*
 * Maps addresses of the app's own origin to page paths, and puts a content security policy into a
 * page's HTML as a meta element. with_policy_meta finds the end of the head's start tag, has
 * policy_for_meta drop the directives a meta element cannot carry, escapes the rest as an
 * attribute value and inserts the element there.
 */
#include "common/page_document.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/text.hpp"
#include "common/web_rules.hpp"

namespace vd {
namespace {

// `text` begins with `lower` (given in lower case), in either case.
bool starts_with_folded(std::string_view text, std::string_view lower) {
    if (text.size() < lower.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i])
            return false;
    return true;
}

// `text` at `at` is the end or a space: a name read up to `at` ends there.
bool name_ends(std::string_view text, std::size_t at) {
    return at == text.size() || std::isspace(static_cast<unsigned char>(text[at]));
}

// The name must end where the match ends, so "sandbox" matches "sandbox allow-scripts" but not
// "sandboxed".
bool names_directive(std::string_view directive, std::string_view name) {
    return starts_with_folded(directive, name) && name_ends(directive, name.size());
}

std::string attribute_text(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

// Where the head element's start tag ends: after "<head>" or "<head ...>", in any case.
std::optional<std::size_t> after_head_tag(std::string_view html) {
    for (std::size_t at = html.find('<'); at != std::string_view::npos;
         at = html.find('<', at + 1)) {
        const std::string_view tag = html.substr(at + 1);
        // "<header>" also begins with "head", but its next character is neither a space nor ">".
        // name_ends goes first because it covers a tag of exactly four characters, where tag[4]
        // would be out of range.
        if (!starts_with_folded(tag, "head") || !(name_ends(tag, 4) || tag[4] == '>'))
            continue;
        const std::size_t end = html.find('>', at);
        if (end == std::string_view::npos)
            return std::nullopt;
        return end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> app_page_path(std::string_view url) {
    if (!uri_has_origin(url, app_origin))
        return std::nullopt;
    std::string_view rest = url.substr(app_origin.size());
    // Query and fragment are cut off, so an origin followed directly by "?q=1" leaves nothing and
    // yields "/".
    rest = rest.substr(0, rest.find_first_of("?#"));
    return rest.empty() ? std::string("/") : std::string(rest);
}

std::string policy_for_meta(std::string_view policy) {
    // Browsers ignore these three in a meta element; they take effect only in a response header.
    constexpr std::array<std::string_view, 3> not_in_meta{"frame-ancestors", "report-uri",
                                                          "sandbox"};
    std::string out;
    while (!policy.empty()) {
        const std::size_t end = policy.find(';');
        const std::string_view directive = trim_whitespace(policy.substr(0, end));
        // Without the npos case, end + 1 would wrap to 0 and the last directive would be read for
        // ever.
        policy = end == std::string_view::npos ? std::string_view() : policy.substr(end + 1);
        if (directive.empty() || std::ranges::any_of(not_in_meta, [&](std::string_view name) {
                return names_directive(directive, name);
            }))
            continue;
        if (!out.empty())
            out += "; ";
        out += directive;
    }
    return out;
}

std::optional<std::string> with_policy_meta(std::string_view html, std::string_view policy) {
    const auto at = after_head_tag(html);
    if (!at)
        return std::nullopt;
    std::string out(html.substr(0, *at));
    // Placed first in the head, since a meta policy does not govern content that precedes it.
    out += R"(<meta http-equiv="Content-Security-Policy" content=")";
    out += attribute_text(policy_for_meta(policy));
    out += "\">";
    out += html.substr(*at);
    return out;
}

}  // namespace vd
