#include "common/json_depth.hpp"

#include <utility>
#include <vector>

namespace vd {

bool json_depth_within(const Json& value, std::size_t max_depth) {
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured())
            continue;
        if (depth + 1 > max_depth)
            return false;
        for (const Json& child : *node)
            pending.emplace_back(&child, depth + 1);
    }
    return true;
}

}  // namespace vd
