#include "platform/gui/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace vd {

const EmbeddedAsset* find_embedded_asset(std::string_view key) {
    const auto assets = embedded_assets();
    auto it =
        std::lower_bound(assets.begin(), assets.end(), key,
                         [](const EmbeddedAsset& a, std::string_view k) { return a.key < k; });
    if (it == assets.end() || it->key != key)
        return nullptr;
    return &*it;
}

Result<std::string> decompress_embedded_asset(const EmbeddedAsset& asset) {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (state == nullptr)
        return fail("out of memory");
    std::string out;
    const uint8_t* next_in = embedded_asset_blob() + asset.offset;
    size_t available_in = asset.size;
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        uint8_t buffer[65536];
        uint8_t* next_out = buffer;
        size_t available_out = sizeof buffer;
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                               &next_out, nullptr);
        out.append(reinterpret_cast<const char*>(buffer), next_out - buffer);
    }
    BrotliDecoderDestroyInstance(state);
    if (result != BROTLI_DECODER_RESULT_SUCCESS)
        return fail("the embedded asset " + std::string(asset.key) + " is damaged");
    return out;
}

}  // namespace vd
