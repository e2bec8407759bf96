#pragma once

#include <optional>
#include <string>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// A page's text; the page's canonical path must lie inside the docs root.
Result<Json> read_doc(const std::string& project_root, const std::string& rel_path);

// Saves a page: the new text replaces the old one atomically, in the page's canonical folder.
// With `expected_base` (the text the draft started from) the page is written only while the
// file still holds exactly that text; otherwise nothing is written and the error text is
// deleted_on_disk_error(rel_path) when the file or its folder is gone, else
// changed_on_disk_error(rel_path) (an unreadable file counts as changed). Without it, a folder of
// the path that is missing is made, inside the docs root.
Result<Json> write_doc(const std::string& project_root, const std::string& rel_path,
                       const std::string& content,
                       const std::optional<std::string>& expected_base = std::nullopt);

// The JSON texts of the refusals: {"kind":"changed_on_disk","message":…,"files":[rel_path]}, and
// the same with the kind "deleted_on_disk".
std::string changed_on_disk_error(const std::string& rel_path);
std::string deleted_on_disk_error(const std::string& rel_path);

}  // namespace vd
