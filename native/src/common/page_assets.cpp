/*
 * Scans HTML as plain text for double-quoted src and href attributes and collects the distinct
 * asset paths among them.
 */
#include "common/page_assets.hpp"

#include <algorithm>

namespace vd {

std::vector<std::string> page_asset_keys(std::string_view html) {
    constexpr std::string_view src = " src=\"", href = " href=\"";
    std::vector<std::string> keys;
    size_t at = 0;
    for (;;) {
        const size_t at_src = html.find(src, at), at_href = html.find(href, at);
        // npos is the largest size_t, so the minimum is the nearer match, or npos when neither is
        // left.
        const size_t found = std::min(at_src, at_href);
        if (found == std::string_view::npos)
            break;
        const size_t start = found + (found == at_src ? src.size() : href.size());
        const size_t end = html.find('"', start);
        if (end == std::string_view::npos)
            break;
        at = end + 1;
        std::string_view target = html.substr(start, end - start);
        // Only the dot is dropped: "./assets/a.js" becomes "/assets/a.js", the same key as the
        // absolute form.
        if (target.starts_with("./"))
            target.remove_prefix(1);
        if (!target.starts_with("/assets/") || target.find("..") != std::string_view::npos ||
            target.find_first_of("?#") != std::string_view::npos)
            continue;
        std::string key(target);
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace vd
