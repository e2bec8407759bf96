/*
 * Looks up assets in a compressed table built into the program and unpacks them, with a head start
 * for one page. prepare_page_assets unpacks that page and the assets it names on a detached thread
 * and puts them in a shared store guarded by a mutex. decompress_embedded_asset takes a stored
 * copy if there is one and otherwise unpacks on the caller's thread, without waiting for the other
 * thread to finish that asset.
 */
#include "platform/gui/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "common/page_assets.hpp"

namespace vd {

const EmbeddedAsset* find_embedded_asset(std::string_view key) {
    const auto assets = embedded_assets();
    // The binary search relies on the table being sorted by key in string_view order; an entry out
    // of order could be missed.
    auto it =
        std::lower_bound(assets.begin(), assets.end(), key,
                         [](const EmbeddedAsset& a, std::string_view k) { return a.key < k; });
    if (it == assets.end() || it->key != key)
        return nullptr;
    return &*it;
}

namespace {

Result<std::string> decompress(const EmbeddedAsset& asset);

// What `prepare_page_assets` made ready, by key; each is taken by the first request for it. A
// key asked for before it was ready has been answered already and is not kept.
struct Prepared {
    std::mutex mutex;
    // The keys are views, so they must point into the table's own entries, as `asset.key` does,
    // and not into a passing string such as those in `keys`.
    std::map<std::string_view, std::string> ready;
    std::set<std::string_view> asked;
};

Prepared& prepared() {
    static Prepared* instance = new Prepared;  // the preparing thread may outlive main's return
    return *instance;
}

std::optional<std::string> take_prepared(std::string_view key) {
    Prepared& shared = prepared();
    std::lock_guard lock(shared.mutex);
    auto it = shared.ready.find(key);
    if (it == shared.ready.end()) {
        shared.asked.insert(key);
        return std::nullopt;
    }
    std::string data = std::move(it->second);
    shared.ready.erase(it);
    return data;
}

}  // namespace

void prepare_page_assets(std::string_view page_key) {
    const EmbeddedAsset* page = find_embedded_asset(page_key);
    if (page == nullptr)
        return;
    std::thread([page] {
        auto store = [](const EmbeddedAsset& asset, std::string data) {
            Prepared& shared = prepared();
            std::lock_guard lock(shared.mutex);
            // Without this check, data that arrives after its request was answered could stay in
            // memory unused.
            if (!shared.asked.contains(asset.key))
                shared.ready.emplace(asset.key, std::move(data));
        };
        auto html = decompress(*page);
        if (!html)
            return;  // the request reports the damage when it decompresses the page itself
        // The keys are read out before the next line moves the page's text away.
        const std::vector<std::string> keys = page_asset_keys(*html);
        store(*page, std::move(html).value());
        for (const std::string& key : keys) {
            const EmbeddedAsset* asset = find_embedded_asset(key);
            if (asset == nullptr)
                continue;
            // A damaged asset is skipped silently; its own request unpacks it again and reports
            // the error.
            if (auto data = decompress(*asset))
                store(*asset, std::move(data).value());
        }
    }).detach();
}

Result<std::string> decompress_embedded_asset(const EmbeddedAsset& asset) {
    if (auto ready = take_prepared(asset.key))
        return std::move(*ready);
    return decompress(asset);
}

namespace {

Result<std::string> decompress(const EmbeddedAsset& asset) {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (state == nullptr)
        return fail("out of memory");
    std::string out;
    const uint8_t* next_in = embedded_asset_blob() + asset.offset;
    size_t available_in = asset.size;
    // This starting value only lets the loop begin. All input is offered at once, so a decoder
    // asking for more input means a cut-off asset: the loop ends and the check below fails it.
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        uint8_t buffer[65536];
        uint8_t* next_out = buffer;
        size_t available_out = sizeof buffer;
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                               &next_out, nullptr);
        // `next_out` has moved past the bytes written, so only those are added: 100000 bytes
        // arrive as 65536, then 34464.
        out.append(reinterpret_cast<const char*>(buffer), next_out - buffer);
    }
    BrotliDecoderDestroyInstance(state);
    if (result != BROTLI_DECODER_RESULT_SUCCESS)
        return fail("the embedded asset " + std::string(asset.key) + " is damaged");
    return out;
}

}  // namespace

}  // namespace vd
