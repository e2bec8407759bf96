#include "main/local_file_open.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/os_error.hpp"
#include "common/text.hpp"
#include "common/unique_fd.hpp"
#include "common/web_rules.hpp"
#include "platform/content_type.hpp"

namespace vd {
namespace {

// Content types whose kinds a default handler may run rather than show, by either guess.
constexpr std::string_view kRunnableFamilies[] = {
    // Pages a browser runs, scripts and all (an XML file can style itself into one).
    "text/html",
    "application/xhtml+xml",
    "image/svg+xml",
    "image/svg+xml-compressed",
    "application/xml",
    "application/x-mimearchive",
    // Programs and scripts: the database files shell, Python, Perl, Ruby, JavaScript and more
    // under application/x-executable.
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-pie-executable",
    "application/x-mach-binary",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/vnd.microsoft.portable-executable",
    "application/x-ms-ne-executable",
    "application/x-shellscript",
    "application/x-php",
    "text/vbscript",
    "application/x-bat",
    "application/x-powershell",
    // Launchers.
    "application/x-desktop",
    "application/x-mswinurl",
    "application/x-ms-shortcut",
    "application/x-java-jnlp-file",
    // Packages and installers.
    "application/vnd.debian.binary-package",
    "application/x-rpm",
    "application/vnd.appimage",
    "application/x-iso9660-appimage",
    "application/vnd.flatpak",
    "application/vnd.flatpak.ref",
    "application/vnd.flatpak.repo",
    "application/vnd.snap",
    "application/x-msi",
    "application/x-xpinstall",
    // Java.
    "application/x-java-archive",
    "application/x-java",
    "application/x-java-applet",
};

bool runnable(std::string_view type) {
    for (std::string_view family : kRunnableFamilies) {
        if (content_type_is_a(type, family))
            return true;
    }
    return false;
}

}  // namespace

LocalFileAction choose_local_file_action(std::string_view file_name, std::string_view first_bytes,
                                         bool executable_bit) {
    if (executable_bit || starts_with(first_bytes, "#!"))
        return LocalFileAction::Reveal;
    const size_t slash = file_name.rfind('/');
    if (slash != std::string_view::npos)
        file_name.remove_prefix(slash + 1);
    const ContentTypeGuess guess = guess_content_type(file_name, first_bytes);
    if (runnable(guess.by_name) || runnable(guess.by_bytes))
        return LocalFileAction::Reveal;
    // What neither the name nor the bytes tell may be a program of a kind unknown here.
    if (guess.by_name == unknown_content_type && guess.by_bytes == unknown_content_type)
        return LocalFileAction::Reveal;
    return LocalFileAction::Open;
}

Result<LocalFilePlan> plan_local_file_open(const std::string& path) {
    auto resolved = resolve_docs_file(path);
    if (!resolved)
        return std::move(resolved).error();
    // Not blocking: a regular file a moment ago may be a pipe by now.
    UniqueFd fd(::open(resolved->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0)
        return fail("open " + *resolved + ": " + os_error_text(errno));
    if (!S_ISREG(st.st_mode))
        return fail("access denied: not a regular file");
    std::string head(content_type_sniff_bytes, '\0');
    size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd.get(), head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail("read " + *resolved + ": " + os_error_text(errno));
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    head.resize(got);
    const bool executable = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    const LocalFileAction action = choose_local_file_action(*resolved, head, executable);
    return LocalFilePlan{std::move(resolved).value(), action};
}

}  // namespace vd
