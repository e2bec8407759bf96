/*
 * Stores uploads in the docs root's asset folder and lists them as docs-relative paths. An upload
 * goes through base64 decoding, folder creation, a check of the folder's resolved path and name
 * cleaning before an exclusive create puts it on disk. Listing resolves the folder in the same
 * way, so a folder link that leads outside is refused by an upload and listed as empty. Nothing is
 * cached: each call starts from the project root it is given and looks at the disk afresh.
 */
#include "fs_commands/assets.hpp"
#include "fs_commands/dir_handle.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>

#include "common/file_io.hpp"
#include "common/os_error.hpp"
#include "common/paths.hpp"
#include "common/unique_fd.hpp"
#include "common/utf8.hpp"
#include "fs_commands/base64.hpp"
#include "fs_commands/confined_dirs.hpp"
#include "project/project_check.hpp"

namespace vd {
namespace {

constexpr const char* kAssetsDir = "_assets";

// Writes a new file that nothing else stands at; a failed write leaves no half file behind.
OsResult<Unit> store_new_file(const std::string& path, std::string_view bytes) {
    // O_EXCL makes the create fail with EEXIST when the name is taken, even by a dangling link;
    // write_asset relies on that code to move on to another name.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd)
        return OsError{errno};
    // A write may take fewer bytes than asked: if 4 of 10 go out, the view shrinks to the last 6
    // and the loop continues. Empty input skips the loop and leaves an empty file.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first, since unlink may overwrite errno and the caller needs the write's own
            // error.
            const int code = errno;
            ::unlink(path.c_str());
            return OsError{code};
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    // Closed by hand because a file system may report a delayed write error only here. release()
    // gives up ownership, so the destructor does not close the same descriptor number again.
    if (::close(fd.release()) != 0) {
        const int code = errno;
        ::unlink(path.c_str());
        return OsError{code};
    }
    return Unit{};
}

}  // namespace

std::string sanitize_asset_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        out.push_back(keep ? static_cast<char>(c) : '_');
        // One "_" per character: skip the continuation bytes of a multi-byte one.
        ++i;
        // "é b.png" becomes "__b.png": the lead byte 0xC3 gives one underscore, its continuation
        // byte 0xA9 is skipped, and the space gives the second underscore.
        if (c >= 0xC0) {
            while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return out.empty() ? std::string("untitled") : out;
}

std::uint64_t system_millis() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

Result<Json> list_assets(const std::string& project_root) {
    auto project = resolve_project_root(project_root);
    if (!project)
        return std::move(project).error();
    Json out = Json::array();
    const std::string joined = join_path(join_path(*project, kDocsRootRel), kAssetsDir);
    if (!is_directory(joined))
        return out;
    // The same confinement as uploads: an _assets link out of the docs root lists nothing.
    auto docs = canonical_path(join_path(*project, kDocsRootRel));
    auto assets = canonical_path(joined);
    if (!docs || !assets || !path_is_inside(*assets, *docs))
        return out;
    DirHandle dir(opendir(assets->c_str()));
    if (!dir)
        return fail(last_os_error_text());
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                return fail(last_os_error_text());
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        if (::fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(last_os_error_text());
        // The stat does not follow links, so a link is seen as one and left out, whatever it
        // points at.
        if (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode))
            continue;
        names.push_back("_assets/" + lossy_utf8(name));
    }
    std::sort(names.begin(), names.end());
    for (auto& name : names)
        out.push_back(std::move(name));
    return out;
}

Result<Json> write_asset(const std::string& project_root, const std::string& filename,
                         const std::string& base64, const MillisClock& clock) {
    // Decoded before anything else, so malformed input fails without creating the folder.
    auto bytes = decode_base64(base64);
    if (!bytes)
        return fail("invalid base64: " + bytes.error().text);
    auto roots = resolve_docs_root(project_root);
    if (!roots)
        return std::move(roots).error();
    const std::string joined = join_path(roots->docs, kAssetsDir);
    if (::mkdir(joined.c_str(), 0777) != 0 && !(errno == EEXIST && is_directory(joined)))
        return fail("mkdir failed: " + last_os_error_text());
    auto assets = canonicalize(joined);
    if (!assets)
        return fail("assets dir resolve failed: " + assets.error().text);
    if (!path_is_inside(*assets, roots->docs))
        return fail("assets path escapes docs root");
    const std::string name = sanitize_asset_name(filename);
    std::uint64_t ms = clock();
    // A stored file is never replaced; a name taken in this millisecond moves to the next one.
    for (int attempt = 0;; ++attempt, ++ms) {
        const std::string stored = std::to_string(ms) + "-" + name;
        const std::string target = join_path(*assets, stored);
        const auto folder = parent_path(target);
        if (!folder)
            return fail("no parent dir");
        if (!path_is_inside(*folder, *assets))
            return fail("target escapes assets dir");
        auto written = store_new_file(target, *bytes);
        if (written)
            return Json("_assets/" + stored);
        // Only a taken name is retried: if 5000-a.png exists, 5001-a.png is next. Any other error
        // ends the loop at once, and so does the 1001st clash, which bounds the search.
        if (written.error().code != EEXIST || attempt >= 1000)
            return fail("write failed: " + written.error().text());
    }
}

}  // namespace vd
