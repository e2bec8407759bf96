/*
 * Names, recognises and sweeps up the temporary files that writes leave beside their targets. A
 * writer holds a LiveTemporaryFile for its path, which enters that path in a set shared by the
 * process and guarded by a mutex; the sweep skips whatever is in the set. The guard has to exist
 * before the file appears on disk and outlast its rename or removal, or a sweep on another thread
 * could delete it.
 */
#include "common/temp_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <set>

#include "common/paths.hpp"

namespace vd {
namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kRandomDigits = 16;

struct LiveSet {
    std::mutex mutex;
    // A multiset, so two guards for one path each hold an entry and the path stays live until both
    // are gone.
    std::multiset<std::string> paths;
};

LiveSet& live_set() {
    static LiveSet* set = new LiveSet;  // never destroyed: writes may run while the program ends
    return *set;
}

// Compares exact text, so a guard has to spell its path the way the sweep builds it: the folder as
// passed in, a slash, then the name.
bool is_live(const std::string& path) {
    LiveSet& live = live_set();
    std::lock_guard lock(live.mutex);
    return live.paths.contains(path);
}

bool lower_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::string temporary_sibling_name(std::string_view file_name, unsigned long long random) {
    char digits[kRandomDigits + 1];
    // Zero padding keeps the width fixed at 16: for "a.md" and 0xab the name is
    // ".a.md.00000000000000ab.tmp".
    std::snprintf(digits, sizeof digits, "%016llx", random);
    return "." + std::string(file_name) + "." + digits + std::string(kSuffix);
}

bool is_our_temporary_name(std::string_view name) {
    // "." + at least one character + "." + 16 hex digits + ".tmp"
    if (name.size() < 1 + 1 + 1 + kRandomDigits + kSuffix.size() || name.front() != '.' ||
        !name.ends_with(kSuffix))
        return false;
    const std::string_view head = name.substr(0, name.size() - kSuffix.size());
    const std::string_view digits = head.substr(head.size() - kRandomDigits);
    for (char c : digits) {
        if (!lower_hex(c))
            return false;
    }
    return head[head.size() - kRandomDigits - 1] == '.';
}

std::string our_temporary_name_glob() {
    // The "?" demands at least one character between the dots, as the length test in
    // is_our_temporary_name does.
    std::string glob = ".?*.";
    for (size_t i = 0; i < kRandomDigits; ++i)
        glob += "[0-9a-f]";
    return glob + std::string(kSuffix);
}

LiveTemporaryFile::LiveTemporaryFile(std::string path) : path_(std::move(path)) {
    LiveSet& live = live_set();
    std::lock_guard lock(live.mutex);
    live.paths.insert(path_);
}

LiveTemporaryFile::~LiveTemporaryFile() {
    LiveSet& live = live_set();
    std::lock_guard lock(live.mutex);
    // Erasing by iterator removes one entry; erasing by value would also drop those of other
    // guards on the same path.
    live.paths.erase(live.paths.find(path_));
}

std::vector<std::string> remove_stale_temporary_files(const std::string& folder, bool recursive) {
    std::vector<std::string> removed;
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        const std::string current = std::move(pending.back());
        pending.pop_back();
        // The starting folder may itself be a link, but a subfolder swapped for a link after its
        // lstat is not followed.
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (current == folder ? 0 : O_NOFOLLOW);
        const int fd = ::open(current.c_str(), flags);
        if (fd < 0)
            continue;
        // From here the DIR owns the descriptor and closedir closes it; only when fdopendir fails
        // is it closed by hand.
        std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
        if (!dir) {
            ::close(fd);
            continue;
        }
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = join_path(current, name);
            struct stat st {};
            // lstat looks at the entry itself, so a link to a folder is not queued and a link to a
            // file is not removed.
            if (::lstat(path.c_str(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                if (recursive)
                    pending.push_back(path);
                continue;
            }
            if (S_ISREG(st.st_mode) && is_our_temporary_name(name) && !is_live(path) &&
                ::unlink(path.c_str()) == 0) {
                removed.push_back(path);
            }
        }
    }
    return removed;
}

}  // namespace vd
