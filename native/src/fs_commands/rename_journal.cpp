/*
 * Renames entries, refusing a target that exists, and records each success as a from/to pair in
 * order. current() replays that record forwards to find where a path has gone; undo() consumes it
 * backwards.
 */
#include "fs_commands/rename_journal.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <stdio.h>
#include <cerrno>
#include <cstdio>

namespace vd {

OsResult<Unit> rename_no_replace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Unit{};
    if (errno != EINVAL && errno != ENOSYS)
        return OsError{errno};
    // A file system without RENAME_NOREPLACE: check first. Only another program racing this
    // command between the two calls could still be replaced.
    struct stat st {};
    // lstat rather than stat, so that a dangling link at the target counts as existing too.
    if (::lstat(to.c_str(), &st) == 0)
        return OsError{EEXIST};
    if (::rename(from.c_str(), to.c_str()) != 0)
        return OsError{errno};
    return Unit{};
}

OsResult<Unit> RenameJournal::rename(const std::string& from, const std::string& to) {
    auto done = rename_no_replace(from, to);
    if (done)
        done_.emplace_back(from, to);
    return done;
}

std::string RenameJournal::current(const std::string& path, size_t since) const {
    std::string now = path;
    // After a to b and b/x to c, "a/x/f" becomes "b/x/f" and then "c/f". The test for '/' keeps
    // "ab" from following a rename of "a".
    for (size_t i = since; i < done_.size(); ++i) {
        const auto& [from, to] = done_[i];
        if (now == from) {
            now = to;
        } else if (now.size() > from.size() && now.compare(0, from.size(), from) == 0 &&
                   now[from.size()] == '/') {
            now = to + now.substr(from.size());
        }
    }
    return now;
}

std::vector<RenameJournal::UndoFailure> RenameJournal::undo() {
    std::vector<UndoFailure> failures;
    while (!done_.empty()) {
        // A copy, since pop_back destroys the pair. Failed renames are popped as well, so the loop
        // ends and leaves the journal empty.
        const auto [from, to] = done_.back();
        done_.pop_back();
        if (auto back = rename_no_replace(to, from); !back)
            failures.push_back(UndoFailure{to, from, back.error()});
    }
    return failures;
}

}  // namespace vd
