#pragma once

#include <string>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// A new numbered page in the folder `parent_rel` of the docs root; answers its docs-relative
// path. Never replaces an existing entry.
Result<Json> create_doc(const std::string& project_root, const std::string& parent_rel,
                        const std::string& title);

// A new page in the child folder of the page `parent_doc_rel`, which is created when missing.
Result<Json> create_subpage(const std::string& project_root, const std::string& parent_doc_rel,
                            const std::string& title);

// A new numbered folder in `parent_rel`.
Result<Json> create_folder(const std::string& project_root, const std::string& parent_rel,
                           const std::string& name);

}  // namespace vd
