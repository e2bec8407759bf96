#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace vd {

// One file of the web build as the program carries it: its key ("/index.html", "/assets/...")
// and where its Brotli stream lies inside the blob. Files with identical contents share data.
struct EmbeddedAsset {
    std::string_view key;
    std::size_t offset;
    std::size_t size;
};

// Generated from the web build at build time; sorted by key.
std::span<const EmbeddedAsset> embedded_assets();
const unsigned char* embedded_asset_blob();
// "'sha256-...'" of each inline script of the page, for the content security policy.
std::span<const std::string_view> embedded_inline_script_hashes();

// Lookup by exact key.
const EmbeddedAsset* find_embedded_asset(std::string_view key);

// Decompresses one entry into a new buffer. An entry that `prepare_page_assets` has made ready
// is handed over instead, once: nothing stays cached.
Result<std::string> decompress_embedded_asset(const EmbeddedAsset& asset);

// Decompresses the page `page_key` and the files its HTML loads by itself on a thread of its
// own, while the engine starts its web process, so the first page's requests are answered at
// once. Call it once, at start-up.
void prepare_page_assets(std::string_view page_key);

}  // namespace vd
