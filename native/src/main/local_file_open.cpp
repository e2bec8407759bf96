#include "main/local_file_open.hpp"

#include <sys/stat.h>

#include <array>

#include "common/web_rules.hpp"

namespace vd {
namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

bool desktop_would_run(std::string_view file_name, bool executable_bit) {
    if (executable_bit)
        return true;
    // Launchers, shell and interpreter scripts, and programs of other systems that a default
    // handler (a compatibility layer, an interpreter) may start.
    static constexpr std::array<std::string_view, 26> runnable{
        "desktop", "sh",  "bash",     "zsh",  "ksh", "csh", "tcsh", "fish",       "command",
        "run",     "bin", "appimage", "exe",  "msi", "com", "bat",  "cmd",        "scr",
        "ps1",     "vbs", "jar",      "jnlp", "py",  "pl",  "rb",   "flatpakref",
    };
    const size_t slash = file_name.rfind('/');
    if (slash != std::string_view::npos)
        file_name.remove_prefix(slash + 1);
    const size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == file_name.size())
        return false;
    const std::string extension = lower_ascii(file_name.substr(dot + 1));
    for (std::string_view candidate : runnable) {
        if (extension == candidate)
            return true;
    }
    return false;
}

Result<LocalFilePlan> plan_local_file_open(const std::string& path) {
    auto resolved = resolve_docs_file(path);
    if (!resolved)
        return std::move(resolved).error();
    struct stat st {};
    if (::stat(resolved->c_str(), &st) != 0)
        return fail("not found: " + *resolved);
    const bool executable = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    const LocalFileAction action =
        desktop_would_run(*resolved, executable) ? LocalFileAction::Reveal : LocalFileAction::Open;
    return LocalFilePlan{std::move(resolved).value(), action};
}

}  // namespace vd
