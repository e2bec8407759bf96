#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace vd {

// Lexical rules that keep an unpacked archive inside its destination folder. They are checked
// before anything of an entry is written, on top of the extractor's own protections.

// The components of an entry's name below the destination ("." and empty ones dropped). Refuses
// absolute names and ".." components; "./" alone gives no components (the destination itself).
Result<std::vector<std::string>> entry_components(std::string_view name);

// A symbolic link at `link` (components below the destination) may point to `target` only when
// the target is relative, climbs with leading ".." no higher than the destination, and then only
// descends. A ".." after a name could climb out through another link, so it is refused too.
Status check_link_target(const std::vector<std::string>& link, std::string_view target);

}  // namespace vd
