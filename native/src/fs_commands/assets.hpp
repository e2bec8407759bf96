#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// ASCII letters, digits, "-", "." and "_" stay; every other character becomes one "_"; an empty
// name becomes "untitled".
std::string sanitize_asset_name(std::string_view name);

// "_assets/<name>" for every file of the docs root's _assets folder, sorted by bytes. A missing
// folder, or one that leads out of the docs root, lists nothing.
Result<Json> list_assets(const std::string& project_root);

// Milliseconds since 1970 for the stored names; replaceable so tests can hold the clock still.
using MillisClock = std::function<std::uint64_t()>;
std::uint64_t system_millis();

// Stores an upload as "_assets/<ms>-<sanitised name>", never replacing a stored file: a name
// taken already moves on to the next millisecond.
Result<Json> write_asset(const std::string& project_root, const std::string& filename,
                         const std::string& base64, const MillisClock& clock = system_millis);

}  // namespace vd
