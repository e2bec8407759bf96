#pragma once

#include <string>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// A page's text; the page's canonical path must lie inside the docs root.
Result<Json> read_doc(const std::string& project_root, const std::string& rel_path);

// Saves a page: the new text replaces the old one atomically, in the page's canonical folder.
Result<Json> write_doc(const std::string& project_root, const std::string& rel_path,
                       const std::string& content);

}  // namespace vd
