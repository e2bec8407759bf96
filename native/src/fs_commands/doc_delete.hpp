#pragma once

#include <string>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// Removes a page with its child folder, or a folder with everything in it. A link is removed as
// a link; nothing is followed into. Answers the removed docs-relative paths (folders with "/").
Result<Json> delete_doc(const std::string& project_root, const std::string& rel_path);

}  // namespace vd
