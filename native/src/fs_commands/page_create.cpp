/*
 * Creates numbered pages and folders below the docs root and answers their docs-relative paths.
 * Each creation resolves the parent folder, builds a name from the next number and the slug, looks
 * for an entry of that name, and then creates it with a call that itself refuses an existing one.
 * Subpages take the same route as pages once their child folder is there.
 */
#include "fs_commands/page_create.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "common/file_io.hpp"
#include "common/os_error.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"
#include "fs_commands/confined_dirs.hpp"
#include "fs_commands/doc_titles.hpp"
#include "fs_commands/page_names.hpp"
#include "project/project_check.hpp"

namespace vd {
namespace {

// lstat does not follow links, so a dangling link counts as an entry too. A failed lstat reads as
// absent, which leaves the error to the creating call.
bool entry_exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// `path` relative to the docs root it lies in, as the pages name it.
Result<Json> docs_relative(const std::string& path, const std::string& docs) {
    if (!path_is_inside(path, docs) || path.size() <= docs.size())
        return fail("rel-path compute failed: prefix not found");
    // With docs "/p/docs" and path "/p/docs/01-a.md", start moves from 7 to 8 and the answer is
    // "01-a.md".
    size_t start = docs.size();
    while (start < path.size() && path[start] == '/')
        ++start;
    return Json(lossy_utf8(std::string_view(path).substr(start)));
}

// In a folder whose highest prefix is "02", the title "Hello, World!" gives "03-hello--world.md".
Result<Json> create_page_file(const std::string& project_root, const std::string& parent_rel,
                              const std::string& title) {
    auto parent = resolve_parent_dir(project_root, parent_rel);
    if (!parent)
        return std::move(parent).error();
    // A long title is kept whole in the page; only the file name is cut to what the file system
    // takes.
    const std::string name = fitted_page_name(next_page_prefix(parent->parent), slugify(title),
                                              ".md", page_name_limit(parent->parent));
    const std::string path = join_path(parent->parent, name);
    if (entry_exists(path))
        return fail("file already exists: " + name);
    // Exclusive creation: a page that appeared since the check is never overwritten.
    if (auto written = create_file_exclusively(path, new_page_text(title)); !written) {
        if (written.error().code == EEXIST)
            return fail("file already exists: " + name);
        return fail("write failed: " + written.error().text());
    }
    return docs_relative(path, parent->docs);
}

}  // namespace

Result<Json> create_doc(const std::string& project_root, const std::string& parent_rel,
                        const std::string& title) {
    return create_page_file(project_root, parent_rel, title);
}

Result<Json> create_subpage(const std::string& project_root, const std::string& parent_doc_rel,
                            const std::string& title) {
    std::string_view stem = trim_whitespace(parent_doc_rel);
    // Slashes go before the suffix, since a trailing one would hide it: "guides/01-intro.md/"
    // becomes "guides/01-intro", the folder for the subpages.
    while (ends_with(stem, "/"))
        stem.remove_suffix(1);
    stem = strip_md_suffix(stem);
    if (stem.empty())
        return fail("parent_doc_rel is empty \xE2\x80\x94 use create_doc for top-level pages");
    auto roots = resolve_docs_root(project_root);
    if (!roots)
        return std::move(roots).error();
    const auto components = relative_components(stem);
    if (!components)
        return fail("parent escapes docs root");
    // The folder must exist before a page can be created in it. It stays if creating the page then
    // fails.
    if (auto made = make_dirs_inside(roots->docs, *components); !made) {
        if (made.error().escapes)
            return fail("parent escapes docs root");
        return fail("mkdir children dir failed: " + made.error().os.text());
    }
    return create_page_file(project_root, std::string(stem), title);
}

Result<Json> create_folder(const std::string& project_root, const std::string& parent_rel,
                           const std::string& name) {
    auto parent = resolve_parent_dir(project_root, parent_rel);
    if (!parent)
        return std::move(parent).error();
    // Pages and folders in one parent share a number sequence, as the prefix is taken from all
    // entries: after "01-intro.md", the name "Guides" gives "02-guides".
    const std::string folder_name = fitted_page_name(
        next_page_prefix(parent->parent), slugify(name), "", page_name_limit(parent->parent));
    const std::string path = join_path(parent->parent, folder_name);
    if (entry_exists(path))
        return fail("folder already exists: " + folder_name);
    if (::mkdir(path.c_str(), 0777) != 0) {
        // An entry that appeared since the check gets the same message. errno is read first,
        // before another call can change it.
        if (errno == EEXIST)
            return fail("folder already exists: " + folder_name);
        return fail("mkdir failed: " + last_os_error_text());
    }
    return docs_relative(path, parent->docs);
}

}  // namespace vd
