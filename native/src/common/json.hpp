#pragma once

#include <nlohmann/json.hpp>

namespace vd {

// Records are written with their keys in a fixed order; nlohmann::json would sort them.
using Json = nlohmann::ordered_json;

// Compact serialisation that never throws: every string we put into a Json value has been made
// valid UTF-8 already, and the replace handler guards the rest.
inline std::string to_json_text(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace vd
