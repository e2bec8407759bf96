/*
 * Turns git's NUL-separated status output into entries and converts paths between the top of the
 * working tree, the project and the docs. The parser leaves paths as git wrote them, so a caller
 * passes them through a converter together with the project's prefix. Nothing here runs git or
 * keeps state between calls.
 */
#include "git/git_status_parse.hpp"

#include <algorithm>

#include "project/project_check.hpp"

namespace vd {

std::vector<PorcelainEntry> parse_porcelain_z(std::string_view output) {
    std::vector<PorcelainEntry> entries;
    size_t start = 0;
    bool former_path_follows = false;
    while (start < output.size()) {
        size_t end = output.find('\0', start);
        if (end == std::string_view::npos)
            end = output.size();
        const std::string_view field = output.substr(start, end - start);
        start = end + 1;
        if (former_path_follows) {
            former_path_follows = false;
            // The flag is set only right before an entry is pushed, so the last entry is the one
            // this path belongs to.
            entries.back().former_path = std::string(field);
            continue;
        }
        if (field.size() < 3)
            continue;
        // For "R  new.md" the code is "R " and the path starts at offset 3, past the separating
        // space.
        PorcelainEntry entry{std::string(field.substr(0, 2)), std::string(field.substr(3)), {}};
        former_path_follows = std::any_of(entry.code.begin(), entry.code.end(),
                                          [](char c) { return c == 'R' || c == 'C'; });
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool is_unmerged_code(std::string_view code) {
    static constexpr std::string_view kUnmerged[] = {"UU", "AA", "DD", "DU", "UD", "AU", "UA"};
    return std::find(std::begin(kUnmerged), std::end(kUnmerged), code) != std::end(kUnmerged);
}

std::string docs_prefix(std::string_view project_prefix) {
    return std::string(project_prefix) + kDocsRootRel + "/";
}

std::optional<std::string> docs_relative(std::string_view top_path,
                                         std::string_view project_prefix) {
    // The prefix ends in "/", so a sibling such as ".project/docs-old/a.md" does not match.
    const std::string prefix = docs_prefix(project_prefix);
    if (top_path.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    return std::string(top_path.substr(prefix.size()));
}

std::string project_relative(std::string_view top_path, std::string_view project_prefix) {
    if (top_path.substr(0, project_prefix.size()) == project_prefix)
        return std::string(top_path.substr(project_prefix.size()));
    // One step up for each slash: with the prefix "app/web/", "README.md" becomes
    // "../../README.md".
    std::string out;
    for (char c : project_prefix) {
        if (c == '/')
            out += "../";
    }
    return out + std::string(top_path);
}

}  // namespace vd
