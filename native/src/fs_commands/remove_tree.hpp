#pragma once

#include <string>

#include "common/file_io.hpp"

namespace vd {

// Removes the entry `name` of the folder `folder_fd`: a folder with everything in it, anything
// else (a link included) as itself. Links are never followed, so nothing outside is touched.
OsResult<Unit> remove_tree_at(int folder_fd, const std::string& name);

// remove_tree_at for a whole path.
OsResult<Unit> remove_tree(const std::string& path);

}  // namespace vd
