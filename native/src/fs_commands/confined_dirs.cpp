/*
 * Resolves and creates folders below a root while refusing links that lead outside it. The deepest
 * part of the wanted path that exists is resolved and checked against the root, then the rest is
 * created one level at a time. Planning changes nothing on disk, so a caller can look at the
 * target before creating it.
 */
#include "fs_commands/confined_dirs.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "common/paths.hpp"
#include "common/unique_fd.hpp"

namespace vd {

OsResult<std::string> canonical_path(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return OsError{errno};
    std::string out(resolved);
    std::free(resolved);
    return out;
}

std::optional<std::vector<std::string>> relative_components(std::string_view rel) {
    if (!rel.empty() && rel.front() == '/')
        return std::nullopt;
    std::vector<std::string> out;
    size_t start = 0;
    // "a//./b/" gives "a" and "b", and an empty path gives an empty list, which stands for the
    // root itself.
    while (start <= rel.size()) {
        size_t slash = rel.find('/', start);
        if (slash == std::string_view::npos)
            slash = rel.size();
        const std::string_view part = rel.substr(start, slash - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            out.emplace_back(part);
        start = slash + 1;
    }
    return out;
}

std::string ConfinedDirPlan::target() const {
    std::string out = existing;
    for (const std::string& part : missing)
        out = join_path(out, part);
    return out;
}

Result<ConfinedDirPlan, ConfinedDirFailure> plan_dirs_inside(
    const std::string& root, const std::vector<std::string>& components) {
    size_t existing = components.size();
    std::string path;
    // Shortens the path from its end until it exists: for a/b/c with only a present, existing goes
    // 3, 2, 1, leaving b and c missing. At 0 the root is taken without a test, and canonical_path
    // reports it if absent.
    for (;; --existing) {
        path = root;
        for (size_t i = 0; i < existing; ++i)
            path = join_path(path, components[i]);
        if (existing == 0 || path_exists(path))
            break;
    }
    auto canonical = canonical_path(path);
    if (!canonical)
        return ConfinedDirFailure{false, canonical.error()};
    if (!path_is_inside(*canonical, root))
        return ConfinedDirFailure{true, {}};
    return ConfinedDirPlan{
        std::move(canonical).value(),
        std::vector<std::string>(components.begin() + existing, components.end())};
}

Result<std::string, ConfinedDirFailure> make_planned_dirs(const ConfinedDirPlan& plan) {
    // Each level is created and opened relative to its parent's descriptor, so swapping a folder
    // higher up during the walk does not redirect later steps.
    UniqueFd dir(::open(plan.existing.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return ConfinedDirFailure{false, OsError{errno}};
    for (const std::string& part : plan.missing) {
        // EEXIST is accepted because another process may have made the folder since the plan; the
        // open that follows still insists on a real folder.
        if (::mkdirat(dir.get(), part.c_str(), 0777) != 0 && errno != EEXIST)
            return ConfinedDirFailure{false, OsError{errno}};
        // O_NOFOLLOW: a link put in place of the new folder is refused, not entered.
        UniqueFd next(
            ::openat(dir.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            return ConfinedDirFailure{false, OsError{errno}};
        dir = std::move(next);
    }
    return plan.target();
}

Result<std::string, ConfinedDirFailure> make_dirs_inside(
    const std::string& root, const std::vector<std::string>& components) {
    auto plan = plan_dirs_inside(root, components);
    if (!plan)
        return std::move(plan).error();
    return make_planned_dirs(*plan);
}

}  // namespace vd
