/*
 * Swaps a program file for a new one so that its path holds either the old program or the complete
 * new one. A caller first asks for an empty file beside the program, fills it, then passes it to
 * the replacing step, which sets its mode, flushes it and renames it. Permission failures in the
 * folder get one shared wording; other failures name the step.
 */
#include "updater/program_install.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "common/os_error.hpp"
#include "common/paths.hpp"
#include "common/unique_fd.hpp"

namespace vd {
namespace {

// "/opt/app" gives "/opt", "/app" gives "/", and a bare "app" gives ".".
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool permission_error(int code) {
    return code == EACCES || code == EPERM || code == EROFS;
}

// The code comes in as a value because the unlink may overwrite errno before the message is built.
Status failed_step(const std::string& staged, const std::string& what, int code) {
    ::unlink(staged.c_str());
    return fail("Cannot install the update: " + what + ": " + os_error_text(code));
}

}  // namespace

std::string folder_not_writable_text(const std::string& folder) {
    return "Cannot install the update: " + folder + " is not writable";
}

Result<std::string> create_update_file_beside(const std::string& program) {
    const std::string folder = folder_of(program);
    // Only permission errors stop here; a missing folder, for instance, goes on to mkostemp and is
    // reported with its own error text.
    if (::access(folder.c_str(), W_OK) != 0 && permission_error(errno))
        return fail(folder_not_writable_text(folder));
    std::string pattern = folder + "/." + name_of(program) + ".update-XXXXXX";
    // mkostemp writes the chosen name over the six X characters, so it needs a writable,
    // null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    UniqueFd fd(::mkostemp(buffer.data(), O_CLOEXEC));
    if (!fd) {
        const int code = errno;
        if (permission_error(code))
            return fail(folder_not_writable_text(folder));
        return fail("Cannot install the update: cannot create a file in " + folder + ": " +
                    os_error_text(code));
    }
    // The descriptor closes on return but the file stays, and removing it is up to the caller
    // until replace_program takes over.
    return std::string(buffer.data());
}

Status replace_program(const std::string& staged, const std::string& program) {
    mode_t mode = 0755;
    if (struct stat old{}; ::stat(program.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    UniqueFd fd(::open(staged.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd)
        return failed_step(staged, "cannot open the downloaded program", errno);
    // mkostemp creates the file for its owner alone, so the mode must be set. The owner can always
    // execute the result: an old mode of 0644 becomes 0744.
    if (::fchmod(fd.get(), mode | S_IXUSR) != 0)
        return failed_step(staged, "cannot make the program executable", errno);
    // Contents go to disk before the rename; otherwise a crash could leave the program's name on
    // an incomplete file.
    if (::fsync(fd.get()) != 0)
        return failed_step(staged, "cannot write the program to disk", errno);
    // Closed before the file takes the program's name, since Linux refuses to execute a file that
    // is open for writing.
    fd.reset();
    if (::rename(staged.c_str(), program.c_str()) != 0) {
        const int code = errno;
        if (permission_error(code)) {
            ::unlink(staged.c_str());
            return fail(folder_not_writable_text(folder_of(program)));
        }
        return failed_step(staged, "cannot put the new program in place", code);
    }
    // The rename is only durable once the folder's entry is on disk too.
    if (UniqueFd dir(::open(folder_of(program).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir)
        (void)::fsync(dir.get());
    // Also reached when the folder could not be flushed: the new program is in place by then, so
    // that is not reported as a failure.
    return ok_status();
}

}  // namespace vd
