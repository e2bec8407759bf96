/*
 * Derives the paths of the private runtime and the command-line tool from the user folder, and the
 * PATH that lets them run. The lookups form a chain: node_root feeds node_dir, which feeds
 * npm_cmd_path and runtime_search_path, so a missing home or folder surfaces as nullopt at the
 * end. No result is kept here, so a runtime unpacked later is found by the next call.
 */
#include "node_install/user_paths.hpp"

#include <cstdlib>

#include "common/paths.hpp"
#include "common/user_folder.hpp"

namespace vd {

std::string node_folder_name() {
    return "node-" + std::string(kNodeVersion) + "-" + std::string(kNodePlatform);
}

std::optional<std::string> node_root() {
    auto folder = user_folder();
    if (!folder)
        return std::nullopt;
    return *folder + "/node";
}

std::optional<std::string> cli_prefix() {
    auto folder = user_folder();
    if (!folder)
        return std::nullopt;
    return *folder + "/cli";
}

std::optional<std::string> node_dir() {
    auto root = node_root();
    if (!root)
        return std::nullopt;
    std::string dir = join_path(*root, node_folder_name());
    if (!is_directory(dir))
        return std::nullopt;
    return dir;
}

std::optional<std::string> npm_cmd_path() {
    auto dir = node_dir();
    if (!dir)
        return std::nullopt;
    std::string npm = join_path(*dir, "bin/npm");
    if (!is_regular_file(npm))
        return std::nullopt;
    return npm;
}

std::string cli_bin_path() {
    if (auto prefix = cli_prefix()) {
        std::string program = join_path(*prefix, "node_modules/.bin/verdalune");
        // npm installs the program as a link into the package; following it is intended.
        if (is_regular_file(program))
            return program;
    }
    return "verdalune";
}

std::string search_path_with_first(std::string_view first, std::string_view inherited) {
    std::string value(first);
    size_t start = 0;
    // "<=" also admits an empty `inherited`; the loop ends because the last entry leaves `start`
    // one past the size. With `first` "/n/bin" and `inherited` "/usr/bin::/bin", the pieces
    // "/usr/bin", "" and "/bin" give "/n/bin:/usr/bin:/bin".
    while (start <= inherited.size()) {
        size_t end = inherited.find(':', start);
        if (end == std::string_view::npos)
            end = inherited.size();
        std::string_view entry = inherited.substr(start, end - start);
        if (!entry.empty()) {
            value.push_back(':');
            value.append(entry);
        }
        start = end + 1;
    }
    return value;
}

std::optional<EnvChange> runtime_search_path() {
    auto dir = node_dir();
    if (!dir)
        return std::nullopt;
    std::string bin = join_path(*dir, "bin");
    // PATH cannot hold a folder whose name has a ":": it would split into pieces, a relative
    // one among them, searched in whatever folder the child starts in.
    if (bin.find(':') != std::string::npos)
        return std::nullopt;
    const char* inherited = std::getenv("PATH");
    // An unset PATH counts as empty, since a string_view cannot be made from null; the value is
    // then `bin` alone.
    return EnvChange{"PATH", search_path_with_first(bin, inherited ? inherited : "")};
}

}  // namespace vd
