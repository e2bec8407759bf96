#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace vd {

// An operating-system failure, kept as its code so callers can tell EEXIST or ENOENT apart.
struct OsError {
    int code = 0;
    std::string text() const;
};

template <class T>
using OsResult = Result<T, OsError>;

// Replaces `path` with `bytes` so that readers see either the old or the new content, never a
// truncated file: temporary file in the same folder, fsync, rename over. An existing file keeps
// its permission bits; a new one gets `new_file_mode` (before the umask).
// `still_wanted`, when given, runs once the new bytes are durable and just before the rename, so
// what it checks cannot change in between but for the rename itself; when it answers false the
// file is left as it was and the result is ECANCELED.
OsResult<Unit> replace_file_atomically(const std::string& path, std::string_view bytes,
                                       mode_t new_file_mode = 0666,
                                       const std::function<bool()>& still_wanted = {});

// Creates `path` only if nothing (not even a dangling link) stands there, then writes `bytes`.
// EEXIST means an entry appeared first; nothing is overwritten. A failed write removes the file.
OsResult<Unit> create_file_exclusively(const std::string& path, std::string_view bytes,
                                       mode_t mode = 0666);

// Reads a regular file whole. Refuses FIFOs and devices at once (EINVAL) instead of blocking.
OsResult<std::string> read_regular_file(const std::string& path);

}  // namespace vd
