/*
 * Text functions split, join and compare paths without touching the disk, while canonicalize and
 * the three stat tests ask the file system. The text functions leave ".." as it stands and see no
 * links, so a caller deciding where a path really leads has to run it through canonicalize first.
 * Failures come back as a Result, an empty optional or false, not as an exception of this code's
 * own.
 */
#include "common/paths.hpp"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "common/os_error.hpp"

namespace vd {

Result<std::string> canonicalize(const std::string& path) {
    // Given a null buffer, realpath allocates the answer with malloc, so the pointer has to go
    // back through free, not delete.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                         &std::free);
    // The error text is taken at once, before another call can change errno.
    if (!resolved)
        return fail(last_os_error_text());
    return std::string(resolved.get());
}

namespace {

// Next non-empty, non-"." component of `path` starting at `pos`; empty at the end.
std::string_view next_component(std::string_view path, size_t& pos) {
    while (pos < path.size()) {
        while (pos < path.size() && path[pos] == '/')
            ++pos;
        const size_t start = pos;
        while (pos < path.size() && path[pos] != '/')
            ++pos;
        std::string_view part = path.substr(start, pos - start);
        if (!part.empty() && part != ".")
            return part;
    }
    return {};
}

}  // namespace

// Walks both paths in step; the answer is true once `root` runs out. "/a//b/c" is inside
// "/a/./b/", as repeated slashes and "." are skipped, but ".." is compared as an ordinary name.
bool path_is_inside(std::string_view candidate, std::string_view root) {
    if (root.empty())
        return false;
    const bool root_absolute = root.front() == '/';
    const bool candidate_absolute = !candidate.empty() && candidate.front() == '/';
    if (root_absolute != candidate_absolute)
        return false;
    size_t rp = 0, cp = 0;
    for (;;) {
        std::string_view r = next_component(root, rp);
        if (r.empty())
            return true;
        // A candidate that runs out first yields an empty component, which differs from `r` and
        // ends the loop.
        std::string_view c = next_component(candidate, cp);
        if (c != r)
            return false;
    }
}

std::string join_path(std::string_view base, std::string_view rel) {
    if (!rel.empty() && rel.front() == '/')
        return std::string(rel);
    if (rel.empty())
        return std::string(base);
    std::string out(base);
    if (!out.empty() && out.back() != '/')
        out.push_back('/');
    out.append(rel);
    return out;
}

std::optional<std::string> parent_path(std::string_view path) {
    // Trailing slashes go first, so "/a/b/" has the same parent as "/a/b"; the size test keeps a
    // lone "/".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path.empty() || path == "/")
        return std::nullopt;
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string();
    if (slash == 0)
        return std::string("/");
    std::string_view parent = path.substr(0, slash);
    // Doubled separators leave slashes behind: "a//b" is cut to "a/" and then to "a", and "//b"
    // gives "/".
    while (parent.size() > 1 && parent.back() == '/')
        parent.remove_suffix(1);
    return std::string(parent);
}

std::optional<std::string> file_name(std::string_view path) {
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (last.empty() || last == "." || last == "..")
        return std::nullopt;
    return std::string(last);
}

std::optional<std::string> path_typed_to_a_dot(std::string_view text, std::string_view shown_folder,
                                               std::string_view home) {
    const size_t slash = text.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? text : text.substr(slash + 1);
    if (last != "." && last != "..")
        return std::nullopt;
    // `text` cannot be empty here, since its last component is "." or "..", so front() is valid.
    if (text.front() == '/')
        return std::string(text);
    if (text.starts_with("~/"))
        return join_path(home, text.substr(2));
    return join_path(shown_folder, text);
}

// A link whose target is gone counts as missing, and so does a path that stat cannot reach for
// another reason.
bool path_exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace vd
