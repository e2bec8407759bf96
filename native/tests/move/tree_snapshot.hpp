/*
 * Flattens a folder tree into one sorted map, so that tests can compare whole trees with a single
 * equality check. The recursion fills the same map at each level, with keys relative to the top
 * folder.
 */
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "support/temp_dir.hpp"

namespace vd::test {

// Every entry below `root` by relative path: a file as its content, a folder as "<dir>", a link
// as "<link:target>". Links are not followed.
inline void snapshot_into(const std::string& root, const std::string& rel,
                          std::map<std::string, std::string>& out) {
    const std::string folder = rel.empty() ? root : root + "/" + rel;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened adds no entries, so a missing root gives an empty map, not an
    // error.
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string child_rel = rel.empty() ? name : rel + "/" + name;
        const std::string path = root + "/" + child_rel;
        struct stat st {};
        ::lstat(path.c_str(), &st);
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            // readlink() adds no terminating zero, so the length comes from n; a failure (-1) is
            // recorded as "<link:>".
            const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
            out[child_rel] = "<link:" + std::string(target, n > 0 ? size_t(n) : 0) + ">";
        } else if (S_ISDIR(st.st_mode)) {
            // The trailing slash tells a folder's key from a file's and sorts it before its
            // children: "a/" precedes "a/b".
            out[child_rel + "/"] = "<dir>";
            snapshot_into(root, child_rel, out);
        } else {
            out[child_rel] = read_file(path);
        }
    }
    ::closedir(dir);
}

inline std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> out;
    snapshot_into(root, "", out);
    return out;
}

}  // namespace vd::test
