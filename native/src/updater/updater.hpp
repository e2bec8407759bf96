#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/json.hpp"
#include "common/result.hpp"
#include "node_install/http_download.hpp"
#include "updater/release_manifest.hpp"

namespace vd {

struct UpdaterConfig {
    std::string endpoint;    // the release manifest's address
    std::string public_key;  // minisign public key, as the settings hold it
    std::string current_version;
    std::string program_path;  // the running program's file, replaced by an install
    // Plain http to a loopback host: only for driven test runs.
    bool allow_loopback_http = false;
    // The downloads' speed floor; `cancel` stops the package's download (the staged file goes).
    std::uint64_t min_bytes_per_second = 10 * 1024;
    long stall_seconds = 30;
    std::shared_ptr<const std::atomic<bool>> cancel;
};

// The manifest is small; a server answering more is not a release server.
inline constexpr std::uint64_t kMaxManifestBytes = 1024 * 1024;
inline constexpr std::uint64_t kMaxPackageBytes = 512ull * 1024 * 1024;

// Fetches the manifest; an offer only when its version is newer than the running one.
Result<std::optional<ReleaseOffer>> check_for_update(const UpdaterConfig& config);

// The answer of the page's check: {version, currentVersion, date, body}.
Json offer_json(const ReleaseOffer& offer, const std::string& current_version);

// Download progress in the page's terms: "Started" once (content length, or none), then a
// "Progress" per piece, then "Finished".
struct UpdateProgress {
    enum Kind { Started, Progress, Finished } kind;
    std::uint64_t value = 0;  // content length (0: none) or the piece's length
};

// Downloads the package into a file beside the program, checks its signature on the bytes as
// they lie on disk, and only then renames it over the program. Any failure leaves the program
// as it was and no downloaded file behind; a cancelled download fails with
// kDownloadCancelledText.
Status download_and_install(const UpdaterConfig& config, const ReleaseOffer& offer,
                            const std::function<void(const UpdateProgress&)>& progress);

}  // namespace vd
