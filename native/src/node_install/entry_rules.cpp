/*
 * Splits archive paths at '/' and judges them as text alone, without touching the disk:
 * entry_components turns a name into its components or an error, and check_link_target follows how
 * far a link's target climbs, both through the same splitter so that they agree on what a
 * component is.
 */
#include "node_install/entry_rules.hpp"

namespace vd {
namespace {

// The parts are views into `path`, so they live no longer than its text. "a//./b/" gives "a" and
// "b".
std::vector<std::string_view> split_components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

}  // namespace

Result<std::vector<std::string>> entry_components(std::string_view name) {
    if (name.empty())
        return fail("refusing an entry without a name");
    if (name.front() == '/')
        return fail("refusing entry with an absolute name: " + std::string(name));
    std::vector<std::string> components;
    for (std::string_view part : split_components(name)) {
        if (part == "..")
            return fail("refusing entry that leaves the destination: " + std::string(name));
        components.emplace_back(part);
    }
    return components;
}

Status check_link_target(const std::vector<std::string>& link, std::string_view target) {
    std::string shown;
    for (const std::string& part : link)
        shown += (shown.empty() ? "" : "/") + part;
    auto refuse = [&] {
        return fail("refusing link that leaves the destination: " + shown + " -> " +
                    std::string(target));
    };
    if (target.empty() || target.front() == '/')
        return refuse();
    // The link's own folder is link.size() - 1 levels below the destination.
    size_t depth = link.empty() ? 0 : link.size() - 1;
    bool descending = false;
    for (std::string_view part : split_components(target)) {
        if (part == "..") {
            // For a link bin/npm the depth starts at 1: "../lib/x" climbs to 0 and then descends,
            // while "../../x" is refused at its second "..", which would step above the
            // destination.
            if (descending || depth == 0)
                return refuse();
            --depth;
        } else {
            descending = true;
        }
    }
    return ok_status();
}

}  // namespace vd
