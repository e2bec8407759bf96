#include "fs_commands/doc_files.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "common/file_io.hpp"
#include "common/os_error.hpp"
#include "common/paths.hpp"
#include "common/utf8.hpp"
#include "fs_commands/confined_dirs.hpp"
#include "project/project_check.hpp"

namespace vd {

Result<Json> read_doc(const std::string& project_root, const std::string& rel_path) {
    auto roots = resolve_docs_root(project_root);
    if (!roots)
        return std::move(roots).error();
    auto page = canonicalize(join_path(roots->docs, rel_path));
    if (!page)
        return fail("file not found: " + page.error().text);
    if (!path_is_inside(*page, roots->docs))
        return fail("path escapes project docs root");
    auto bytes = read_regular_file(*page);
    if (!bytes)
        return fail("read failed: " + bytes.error().text());
    if (!is_valid_utf8(*bytes))
        return fail("read failed: file is not valid UTF-8");
    return Json(std::move(bytes).value());
}

namespace {

std::string write_refusal(const char* kind, const std::string& rel_path, const char* what) {
    return Json{{"kind", kind},
                {"message", lossy_utf8(rel_path) + what},
                {"files", Json::array({lossy_utf8(rel_path)})}}
        .dump();
}

}  // namespace

std::string changed_on_disk_error(const std::string& rel_path) {
    return write_refusal("changed_on_disk", rel_path, " changed on disk since the draft began");
}

std::string deleted_on_disk_error(const std::string& rel_path) {
    return write_refusal("deleted_on_disk", rel_path, " was deleted on disk since the draft began");
}

Result<Json> write_doc(const std::string& project_root, const std::string& rel_path,
                       const std::string& content,
                       const std::optional<std::string>& expected_base) {
    static const char* const kEscapes = "path escapes project docs root";
    auto roots = resolve_docs_root(project_root);
    if (!roots)
        return std::move(roots).error();
    const std::string target = join_path(roots->docs, rel_path);
    const auto parent = parent_path(target);
    if (!parent)
        return fail("no parent dir");
    auto folder = canonical_path(parent->empty() ? "." : *parent);
    if (!folder && folder.error().code == ENOENT) {
        // The page's folder went with it (another program removed the folder of sub-pages). A
        // save of a draft says so; writing without a base (the user chose to write the draft
        // back) makes the folders again, inside the docs root only.
        if (expected_base)
            return fail(deleted_on_disk_error(rel_path));
        const auto components = relative_components(parent_path(rel_path).value_or(""));
        if (!components)
            return fail(kEscapes);
        auto made = make_dirs_inside(roots->docs, *components);
        if (!made) {
            if (made.error().escapes)
                return fail(kEscapes);
            return fail("parent dir not found: " + made.error().os.text());
        }
        folder = std::move(made).value();
    }
    if (!folder)
        return fail("parent dir not found: " + folder.error().text());
    if (!path_is_inside(*folder, roots->docs))
        return fail(kEscapes);
    const auto name = file_name(target);
    if (!name)
        return fail("missing file name");
    const std::string page = join_path(*folder, *name);
    struct stat st {};
    if (::lstat(page.c_str(), &st) == 0) {
        // A link could lead anywhere: saving through it would write outside the docs root.
        if (S_ISLNK(st.st_mode))
            return fail(kEscapes);
        if (!S_ISREG(st.st_mode))
            return fail("write failed: " + os_error_text(S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
    }
    // Compared after the new text is durable and right before it takes the page's place, so a
    // change by another program is not lost in between (but for the rename itself).
    std::function<bool()> unchanged;
    bool removed = false;
    if (expected_base) {
        unchanged = [&] {
            auto on_disk = read_regular_file(page);
            removed = !on_disk && on_disk.error().code == ENOENT;
            return on_disk && *on_disk == *expected_base;
        };
    }
    if (auto written = replace_file_atomically(page, content, 0666, unchanged); !written) {
        if (written.error().code == ECANCELED && expected_base)
            return fail(removed ? deleted_on_disk_error(rel_path)
                                : changed_on_disk_error(rel_path));
        return fail("write failed: " + written.error().text());
    }
    return Json(nullptr);
}

}  // namespace vd
