#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "updater/release_version.hpp"

namespace vd {

// The key of this build's package in the manifest's "platforms".
inline constexpr std::string_view kUpdatePlatform = "linux-x86_64";

// What the release manifest offers for this platform.
struct ReleaseOffer {
    std::string version;  // as the manifest writes it
    ReleaseVersion parsed;
    std::string notes;                    // empty when the manifest has none
    std::optional<std::string> pub_date;  // as written
    std::string url;                      // the package: the program file itself
    std::string signature;                // minisign signature file text
};

// Reads the manifest:
//   {"version": "0.3.9", "notes": "...", "pub_date": "...",
//    "platforms": {"linux-x86_64": {"url": "https://...", "signature": "..."}}}
// The signature is the minisign signature file, as text or as its standard base64 form.
Result<ReleaseOffer> parse_release_manifest(std::string_view text);

}  // namespace vd
