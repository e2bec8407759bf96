#pragma once

#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// "file://" and the absolute path with every byte outside the unreserved set and "/" escaped.
std::string file_uri(std::string_view absolute_path);

// Shows `path` in the desktop's file manager: a folder is opened, a file is shown selected in its
// folder. Nothing is ever opened with its own application or run.
Result<Json> reveal_path(const std::string& path);

}  // namespace vd
