/*
 * Reads whole files and writes them so that a reader of the path does not meet a half-written
 * page. Replacing writes a temporary file in the same folder, flushes it and renames it over the
 * target; until the rename, the old content stays untouched. Creating writes straight to the new
 * path and removes it again on failure. Failures come back as errno values, taken before any
 * cleanup can change them.
 */
#include "common/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>

#include "common/os_error.hpp"
#include "common/paths.hpp"
#include "common/temp_files.hpp"
#include "common/unique_fd.hpp"

namespace vd {

std::string OsError::text() const {
    return os_error_text(code);
}

namespace {

OsResult<Unit> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return OsError{errno};
        }
        // write may take fewer bytes than offered; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return Unit{};
}

// The file goes beside its target because rename cannot cross file systems. Each thread has its
// own generator, so no lock is needed.
std::string temporary_sibling(const std::string& path) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string folder = parent_path(path).value_or("");
    const std::string name = file_name(path).value_or("file");
    return join_path(folder.empty() ? "." : folder,
                     temporary_sibling_name(name, static_cast<unsigned long long>(random())));
}

}  // namespace

OsResult<Unit> replace_file_atomically(const std::string& path, std::string_view bytes,
                                       mode_t new_file_mode,
                                       const std::function<bool()>& still_wanted) {
    mode_t mode = new_file_mode;
    bool keep_mode = false;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        // Keeps the permission bits and drops the file type: 0100644 becomes 0644.
        mode = existing.st_mode & 07777;
        keep_mode = true;
    }
    std::string temp;
    UniqueFd fd;
    std::optional<LiveTemporaryFile> live;
    // A name already taken leads to a new random one, up to 16 times; any other error ends the
    // attempt at once.
    for (int attempt = 0; attempt < 16 && !fd; ++attempt) {
        temp = temporary_sibling(path);
        // Marked before it exists, so no sweep can take it between creation and rename.
        live.emplace(temp);
        fd = UniqueFd(
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!fd && errno != EEXIST)
            return OsError{errno};
    }
    if (!fd)
        return OsError{EEXIST};
    // The code is passed by value, so the caller's errno is read before unlink can overwrite it.
    auto cleanup_on_failure = [&](int code) {
        ::unlink(temp.c_str());
        return OsError{code};
    };
    // open() applied the umask; an existing page keeps exactly the bits it had.
    if (keep_mode && ::fchmod(fd.get(), mode) != 0)
        return cleanup_on_failure(errno);
    if (auto written = write_all(fd.get(), bytes); !written) {
        return cleanup_on_failure(written.error().code);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd.get()) != 0)
        return cleanup_on_failure(errno);
    // close can report a late write error, so it is checked. release gives up ownership first,
    // which prevents a second close of the same descriptor.
    if (::close(fd.release()) != 0)
        return cleanup_on_failure(errno);
    // Asked as late as possible, after the slow writing and flushing. A refusal leaves the target
    // as it was and reports ECANCELED.
    if (still_wanted && !still_wanted())
        return cleanup_on_failure(ECANCELED);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return cleanup_on_failure(errno);
    // Make the rename itself durable.
    const std::string folder = parent_path(path).value_or(".");
    // Failures here are ignored: the new content is already in place under its name.
    if (UniqueFd dir(
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        dir) {
        ::fsync(dir.get());
    }
    return Unit{};
}

OsResult<Unit> create_file_exclusively(const std::string& path, std::string_view bytes,
                                       mode_t mode) {
    // O_EXCL makes an existing entry fail with EEXIST. That return comes before the cleanup is set
    // up, so a file that was there already is not removed.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd)
        return OsError{errno};
    // The file is ours until it is whole: a half-written one would stand in the way of a retry
    // (which refuses an existing entry) and show the user a cut-off page.
    auto remove_on_failure = [&](int code) {
        ::unlink(path.c_str());
        return OsError{code};
    };
    if (auto written = write_all(fd.get(), bytes); !written)
        return remove_on_failure(written.error().code);
    if (::close(fd.release()) != 0)
        return remove_on_failure(errno);
    return Unit{};
}

OsResult<std::string> read_regular_file(const std::string& path) {
    // O_NONBLOCK so that opening a FIFO without a writer returns instead of waiting.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        return OsError{errno};
    // Checks the opened descriptor rather than the path, so the answer is about the very file that
    // will be read.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return OsError{errno};
    if (S_ISDIR(st.st_mode))
        return OsError{EISDIR};
    if (!S_ISREG(st.st_mode))
        return OsError{EINVAL};
    std::string content;
    // The size is only a first guess, as the file may grow or shrink while it is read.
    content.resize(static_cast<size_t>(st.st_size));
    size_t filled = 0;
    for (;;) {
        // A full buffer must grow, since a read of zero bytes would look like the end. For 100
        // bytes, the first read can fill it, it grows to 4196, the next read returns 0, and the
        // text is cut back to 100.
        if (filled == content.size())
            content.resize(content.size() + 4096);
        const ssize_t n = ::read(fd.get(), content.data() + filled, content.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return OsError{errno};
        }
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
    }
    content.resize(filled);
    return content;
}

}  // namespace vd
