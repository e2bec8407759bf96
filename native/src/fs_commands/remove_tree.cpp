/*
 * Deletes a path depth first: children go before their folder, since AT_REMOVEDIR only takes an
 * empty one. Each level works on names relative to an open folder descriptor, so a parent renamed
 * meanwhile does not redirect the deletion. The first error ends the walk and is the result; what
 * went before it stays deleted.
 */
#include "fs_commands/remove_tree.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/paths.hpp"
#include "common/unique_fd.hpp"
#include "fs_commands/dir_handle.hpp"

namespace vd {

OsResult<Unit> remove_tree_at(int folder_fd, const std::string& name) {
    const int fd =
        ::openat(folder_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Not a folder (a file, or a link to anything): it goes as itself.
        if (errno == ENOTDIR || errno == ELOOP) {
            if (::unlinkat(folder_fd, name.c_str(), 0) != 0)
                return OsError{errno};
            return Unit{};
        }
        return OsError{errno};
    }
    DirHandle dir(::fdopendir(fd));
    if (!dir) {
        // errno is saved first because close may change it. fdopendir takes over the descriptor
        // only when it succeeds, so here it is closed by hand.
        const int code = errno;
        ::close(fd);
        return OsError{code};
    }
    // Names are gathered before anything is deleted, so this walk does not change the folder while
    // readdir is still reading it.
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                return OsError{errno};
            break;
        }
        const std::string_view child = entry->d_name;
        if (child != "." && child != "..")
            names.emplace_back(child);
    }
    for (const std::string& child : names) {
        if (auto removed = remove_tree_at(::dirfd(dir.get()), child); !removed)
            return removed;
    }
    if (::unlinkat(folder_fd, name.c_str(), AT_REMOVEDIR) != 0)
        return OsError{errno};
    return Unit{};
}

OsResult<Unit> remove_tree(const std::string& path) {
    const std::string folder = parent_path(path).value_or(".");
    const auto name = file_name(path);
    if (!name)
        return OsError{EINVAL};
    UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return OsError{errno};
    return remove_tree_at(dir.get(), *name);
}

}  // namespace vd
