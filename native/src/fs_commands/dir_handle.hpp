#pragma once

#include <dirent.h>

#include <memory>

namespace vd {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// An open directory stream, closed with its descriptor at the end of the scope.
using DirHandle = std::unique_ptr<DIR, DirCloser>;

}  // namespace vd
