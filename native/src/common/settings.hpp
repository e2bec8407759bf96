#pragma once

#include <string>

namespace vd {

// The program's version, from the build (native/CMakeLists.txt).
inline constexpr const char* kAppVersion = VD_VERSION;

// Values that differ between builds or deployments. The defaults are compiled in; under
// --automation only, VERDALUNE_<NAME> environment variables replace them so end-to-end tests can
// point the program at loopback servers.
struct Settings {
    std::string identifier;              // IDENTIFIER
    std::string update_endpoint;         // UPDATE_ENDPOINT
    std::string update_pubkey;           // UPDATE_PUBKEY (minisign public key file, base64)
    std::string node_dist_base_url;      // NODE_DIST_BASE_URL
    std::string node_archive_sha256;     // NODE_ARCHIVE_SHA256
    std::string website_url;             // WEBSITE_URL
    std::string help_url;                // HELP_URL
    std::string issues_url;              // ISSUES_URL
    std::string node_download_page_url;  // NODE_DOWNLOAD_PAGE_URL (installing Node.js by hand)
    // How long one network run (git fetch, pull, push; the tool's commands) may take before it
    // is stopped. NETWORK_TIME_LIMIT_SECONDS; end-to-end tests shorten it.
    unsigned network_time_limit_seconds = 600;
    // The speed floor of the program's downloads (the update package, the Node.js archive): a
    // transfer below DOWNLOAD_MIN_BYTES_PER_SECOND on average for DOWNLOAD_STALL_SECONDS ends.
    unsigned download_min_bytes_per_second = 10 * 1024;
    unsigned download_stall_seconds = 30;
};

const Settings& settings();

// Reads the VERDALUNE_* overrides once. Called by start-up only when --automation is given.
void apply_setting_overrides_from_environment();

}  // namespace vd
