#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The asset keys ("/assets/index-1a2b.js") a page's HTML loads by itself: the src of its scripts
// and the href of its links that point into the page's own assets folder, in the order they
// appear, each once. Addresses elsewhere (another origin, data:) are not ours to serve.
std::vector<std::string> page_asset_keys(std::string_view html);

}  // namespace vd
