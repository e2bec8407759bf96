/*
 * Finds the home folder from HOME or, when that is unset, from the account database, and derives
 * the program's own folder from it by text alone, without creating it.
 */
#include "common/user_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vd {

std::optional<std::string> home_dir() {
    if (const char* home = std::getenv("HOME"); home != nullptr) {
        // HOME set to nothing means no home folder; the account database is not asked.
        if (*home == '\0')
            return std::nullopt;
        return std::string(home);
    }
    // Without HOME (a service manager's bare environment) ask the account database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives return value 0 with `found` null, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || *found->pw_dir == '\0') {
        return std::nullopt;
    }
    // pw_dir points into `buffer`, so it is copied before the buffer goes.
    return std::string(found->pw_dir);
}

std::optional<std::string> user_folder() {
    auto home = home_dir();
    if (!home)
        return std::nullopt;
    std::string folder = *home;
    // home_dir never answers an empty string, so back() is valid; a home of "/" gives
    // "/.verdalune".
    if (folder.back() != '/')
        folder.push_back('/');
    folder += ".verdalune";
    return folder;
}

}  // namespace vd
