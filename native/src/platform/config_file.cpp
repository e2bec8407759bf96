/*
 * Works out where a settings file belongs and replaces it there, making up to two missing folder
 * levels first. A failure to make the inner folder or write the file comes back as error text.
 */
#include "platform/config_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "common/file_io.hpp"
#include "common/os_error.hpp"
#include "common/paths.hpp"
#include "common/user_folder.hpp"

namespace vd {

std::optional<std::string> config_file_path(std::string_view identifier, std::string_view name) {
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        config = xdg;
    } else if (auto home = home_dir()) {
        config = join_path(*home, ".config");
    } else {
        return std::nullopt;
    }
    return join_path(join_path(config, identifier), name);
}

Status write_config_file(const std::string& path, std::string_view text) {
    // The config folder may be missing as well as the application's folder inside it.
    const auto folder = parent_path(path);
    const auto config = folder ? parent_path(*folder) : std::nullopt;
    // mkdir makes one level at a time, so the outer folder goes first. Its result is ignored: if
    // it is really missing, the next mkdir fails and reports that.
    if (config && !config->empty())
        ::mkdir(config->c_str(), 0700);
    if (folder && !folder->empty() && ::mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST)
        return fail(last_os_error_text());
    auto written = replace_file_atomically(path, text, 0600);
    if (!written)
        return fail(written.error().text());
    return ok_status();
}

}  // namespace vd
