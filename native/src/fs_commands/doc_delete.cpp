#include "fs_commands/doc_delete.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/os_error.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"
#include "fs_commands/confined_dirs.hpp"
#include "fs_commands/doc_titles.hpp"
#include "fs_commands/remove_tree.hpp"
#include "project/project_check.hpp"

namespace vd {
namespace {

constexpr const char* kRootRefusal = "cannot delete docs root";

}  // namespace

Result<Json> delete_doc(const std::string& project_root, const std::string& rel_path) {
    auto roots = resolve_docs_root(project_root);
    if (!roots)
        return std::move(roots).error();
    const std::string& docs = roots->docs;
    const std::string trimmed(trim_char(rel_path, '/'));
    if (trimmed.empty())
        return fail(kRootRefusal);
    const std::string joined = join_path(docs, trimmed);

    // Confinement looks at what the path leads to; a target that does not exist is not found,
    // wherever it would have been.
    auto target = canonical_path(joined);
    if (!target)
        return fail("path not found: " + target.error().text());
    if (!path_is_inside(*target, docs))
        return fail("path escapes docs root");
    if (*target == docs)
        return fail(kRootRefusal);

    // What is deleted is the entry itself: the folder part resolved, the last component kept as
    // it is, so a link goes as the link. Its folder must lie inside the docs root too.
    struct {
        std::string path;
        bool is_link = false, is_dir = false, is_file = false;
    } entry;
    if (const auto name = file_name(joined)) {
        auto folder = canonical_path(parent_path(joined).value_or(docs));
        if (!folder)
            return fail("path not found: " + folder.error().text());
        if (!path_is_inside(*folder, docs))
            return fail("path escapes docs root");
        entry.path = join_path(*folder, *name);
    } else {
        // "x/.." and the like name a folder, never a link.
        entry.path = *target;
    }
    struct stat st {};
    if (::lstat(entry.path.c_str(), &st) != 0)
        return fail("path not found: " + last_os_error_text());
    if (entry.path == docs)
        return fail(kRootRefusal);
    entry.is_link = S_ISLNK(st.st_mode);
    entry.is_dir = S_ISDIR(st.st_mode);
    entry.is_file = S_ISREG(st.st_mode);

    Json removed = Json::array();
    if (entry.is_file || entry.is_link) {
        if (::unlink(entry.path.c_str()) != 0)
            return fail("remove failed: " + last_os_error_text());
        // A link to a folder is answered as the folder the page tree would have shown.
        removed.push_back(entry.is_link && is_directory(*target) ? trimmed + "/" : trimmed);
        if (ends_with(trimmed, ".md")) {
            const std::string_view stem = strip_md_suffix(trimmed);
            // A name that is all ".md" ("sub/.md") has no child folder: its stem would name the
            // folder the file lies in.
            const std::string child_name(strip_md_suffix(file_name(entry.path).value_or("")));
            const std::string child = join_path(parent_path(entry.path).value_or(docs), child_name);
            struct stat child_st {};
            if (!child_name.empty() && ::lstat(child.c_str(), &child_st) == 0 &&
                (S_ISDIR(child_st.st_mode) || (S_ISLNK(child_st.st_mode) && is_directory(child)))) {
                // A child folder that is a link goes as the link; what it points at stays.
                if (auto gone = remove_tree(child); !gone)
                    return fail("remove children dir failed: " + gone.error().text());
                removed.push_back(std::string(stem) + "/");
            }
        }
    } else if (entry.is_dir) {
        if (auto gone = remove_tree(entry.path); !gone)
            return fail("remove dir failed: " + gone.error().text());
        removed.push_back(trimmed + "/");
    } else {
        return fail("path is neither file nor directory");
    }
    return removed;
}

}  // namespace vd
