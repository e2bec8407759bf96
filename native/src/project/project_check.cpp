/*
 * Finds out whether a folder is a project, creates its docs folder with a first page, and resolves
 * the folders that later page operations work in. Each entry point canonicalizes the path it is
 * given first, so the git search, the joins and the containment check work on resolved paths. The
 * resolvers build on each other: project root, then docs root, then a parent folder that must lie
 * inside the docs root. Nothing is cached, so each call sees the disk as it is at that moment.
 */
#include "project/project_check.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "common/file_io.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"

namespace vd {

Json to_json(const ProjectInfo& info) {
    Json out = Json::object();
    out["root"] = info.root;
    out["display_name"] = info.display_name;
    out["has_docs"] = info.has_docs;
    return out;
}

std::optional<std::string> has_git_dir(const std::string& folder) {
    // Climbs from the folder itself upwards until a probe succeeds or there is no parent left.
    std::optional<std::string> current = folder;
    while (current) {
        // An empty path stands for the current folder and is probed as "."; the loop ends after it
        // because nothing remains to climb. A hit there returns an empty string, which still
        // counts as found, so callers must test the optional and not the text.
        const std::string probe = join_path(current->empty() ? "." : *current, ".git");
        if (path_exists(probe))
            return *current;
        if (current->empty())
            break;
        current = parent_path(*current);
    }
    return std::nullopt;
}

std::string project_display_name(const std::string& canonical_path) {
    auto last = file_name(canonical_path);
    if (!last || !is_valid_utf8(*last))
        return "project";
    return *last;
}

namespace {

ProjectInfo project_info_for(const std::string& canonical) {
    // Only the reported root is made lossy, so that it can go into JSON; the docs probe uses the
    // original bytes and still finds a folder whose name is not UTF-8.
    return ProjectInfo{lossy_utf8(canonical), project_display_name(canonical),
                       is_directory(join_path(canonical, kDocsRootRel))};
}

// mkdir -p: an existing folder (or link to one) along the way is no error.
OsResult<Unit> create_folders(const std::string& path) {
    if (is_directory(path))
        return Unit{};
    // Parents are made first, by recursion. A relative path with one component has an empty parent
    // or none, which ends the climb.
    if (auto parent = parent_path(path); parent && !parent->empty()) {
        if (auto made = create_folders(*parent); !made)
            return made;
    }
    // EEXIST is accepted when a folder is there now, as when another process made it after the
    // check above; a plain file of that name stays an error. The mode is narrowed by the umask.
    if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && is_directory(path))) {
        return OsError{errno};
    }
    return Unit{};
}

}  // namespace

std::optional<ProjectInfo> validate_project(const std::string& path) {
    if (!is_directory(path))
        return std::nullopt;
    auto canonical = canonicalize(path);
    if (!canonical)
        return std::nullopt;
    // Any ancestor with a .git entry will do, so a subfolder of a repository is a valid project
    // and keeps its own path as root.
    if (!has_git_dir(*canonical))
        return std::nullopt;
    return project_info_for(*canonical);
}

std::string first_page_text(const std::string& display_name) {
    return "---\n"
           "title: " +
           display_name +
           "\n"
           "icon: book-open\n"
           "---\n"
           "\n"
           "# " +
           display_name +
           "\n"
           "\n"
           "Welcome to your project documentation. Anything you write in this folder shows up in "
           "the sidebar \xE2\x80\x94 start with this page or add new `.md` files alongside it.\n";
}

Result<ProjectInfo> init_docs(const std::string& project_root) {
    static const std::string already_initialized =
        "Docs already initialized \xE2\x80\x94 .project/docs/index.md exists";
    auto canonical = canonicalize(project_root);
    if (!canonical)
        return fail("invalid project_root: " + canonical.error().text);
    if (!has_git_dir(*canonical))
        return fail("Not inside a git working tree");
    // Joined from the canonical path itself, not from the lossy root in ProjectInfo, which may
    // name no real folder.
    const std::string docs = join_path(*canonical, kDocsRootRel);
    const std::string index = join_path(docs, "index.md");
    struct stat st {};
    // lstat does not follow links, so even a dangling link named index.md counts as existing. The
    // test comes before any folder is made, so a refused call leaves the disk unchanged.
    if (::lstat(index.c_str(), &st) == 0)
        return fail(already_initialized);
    if (auto made = create_folders(docs); !made) {
        return fail("create docs dir: " + made.error().text());
    }
    const ProjectInfo info = project_info_for(*canonical);
    // Exclusive creation: an index.md that appeared since the check above is never replaced.
    if (auto written = create_file_exclusively(index, first_page_text(info.display_name));
        !written) {
        // Losing the race for the file gives the same message as the early check, so callers see
        // one outcome for both.
        if (written.error().code == EEXIST)
            return fail(already_initialized);
        return fail("write index.md: " + written.error().text());
    }
    // has_docs is set from the finished write, not from the earlier probe.
    return ProjectInfo{info.root, info.display_name, true};
}

Result<std::string> resolve_project_root(const std::string& project_root) {
    auto canonical = canonicalize(project_root);
    if (!canonical)
        return fail("invalid project_root: " + canonical.error().text);
    return std::move(canonical).value();
}

Result<DocsRoot> resolve_docs_root(const std::string& project_root) {
    auto project = resolve_project_root(project_root);
    if (!project)
        return std::move(project).error();
    // Canonicalizing fails when the folder does not exist, which is what turns a missing docs root
    // into an error here.
    auto docs = canonicalize(join_path(*project, kDocsRootRel));
    if (!docs)
        return fail("missing .project/docs: " + docs.error().text);
    return DocsRoot{std::move(project).value(), std::move(docs).value()};
}

Result<ParentDir> resolve_parent_dir(const std::string& project_root,
                                     const std::string& parent_rel) {
    auto roots = resolve_docs_root(project_root);
    if (!roots)
        return std::move(roots).error();
    // Outer slashes are dropped so that the value is read relative to the docs root: "/guide"
    // means "guide", and "/" alone means the docs root itself.
    const std::string_view trimmed = trim_char(trim_whitespace(parent_rel), '/');
    const std::string joined =
        trimmed.empty() || trimmed == "." ? roots->docs : join_path(roots->docs, trimmed);
    auto parent = canonicalize(joined);
    if (!parent)
        return fail("parent dir not found: " + parent.error().text);
    // Must follow canonicalize: "guide/../.." still begins with the docs path as text, and only
    // the resolved form shows that it leaves. Links are resolved by then too.
    if (!path_is_inside(*parent, roots->docs))
        return fail("parent escapes docs root");
    return ParentDir{std::move(parent).value(), roots->docs};
}

}  // namespace vd
