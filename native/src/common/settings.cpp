/*
 * One process-wide Settings object, built with its defaults on first use, is read through
 * settings() and changed only by the environment overrides. The getter returns a reference to that
 * same object, so an override shows through references taken earlier. Nothing locks the object,
 * which is why the overrides have to run before other threads read it.
 */
#include "common/settings.hpp"

#include <cstdlib>

namespace vd {
namespace {

Settings& mutable_settings() {
    // Designated initialisers have to follow the declaration order of the struct, so a new field
    // goes in the same place in both.
    static Settings values{
        .identifier = "cloud.verdalune.docs",
        .update_endpoint = "https://download.verdalune.cloud/downloads/verdalune-docs/latest.json",
        .update_pubkey =
            "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXk6IDVFNjRGMDNCQUM0ODNFOEIKUldTTFBr"
            "aXNPL0JrWGkrUFNjK1dCcXJKOHZ0Mkx4M2tGd0JzYXZxQkZPaXpZeWl2dEd1R0R3SmsK",
        .node_dist_base_url = "https://nodejs.org",
        .node_archive_sha256 = "3ff0d57063c33313d73d0bdcebc4c778ad6be948234584694a042c6fe57164f6",
        .website_url = "https://verdalune.cloud",
        .help_url = "https://verdalune.cloud/docs",
        .issues_url = "https://verdalune.cloud/issues",
        .node_download_page_url = "https://nodejs.org/en/download",
        .network_time_limit_seconds = 600,
        .download_min_bytes_per_second = 10 * 1024,
        .download_stall_seconds = 30,
    };
    return values;
}

// A variable that is set but empty still replaces the default here, unlike in the numeric
// overload.
void override_from(const char* name, std::string& value) {
    if (const char* text = std::getenv(name); text != nullptr)
        value = text;
}

// A positive whole number up to `most`; anything else leaves the default.
void override_from(const char* name, unsigned& value, unsigned long most = 86400) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    // The whole text has to be digits up to its end: "30s" stops at the "s" and is dropped, as is
    // "0". A number too large for strtoul comes back as ULONG_MAX, which is above `most`. The
    // bound also keeps the cast to unsigned from losing bits.
    if (*end == '\0' && parsed > 0 && parsed <= most)
        value = static_cast<unsigned>(parsed);
}

}  // namespace

const Settings& settings() {
    return mutable_settings();
}

void apply_setting_overrides_from_environment() {
    Settings& s = mutable_settings();
    override_from("VERDALUNE_IDENTIFIER", s.identifier);
    override_from("VERDALUNE_UPDATE_ENDPOINT", s.update_endpoint);
    override_from("VERDALUNE_UPDATE_PUBKEY", s.update_pubkey);
    override_from("VERDALUNE_NODE_DIST_BASE_URL", s.node_dist_base_url);
    override_from("VERDALUNE_NODE_ARCHIVE_SHA256", s.node_archive_sha256);
    override_from("VERDALUNE_WEBSITE_URL", s.website_url);
    override_from("VERDALUNE_HELP_URL", s.help_url);
    override_from("VERDALUNE_ISSUES_URL", s.issues_url);
    override_from("VERDALUNE_NODE_DOWNLOAD_PAGE_URL", s.node_download_page_url);
    override_from("VERDALUNE_NETWORK_TIME_LIMIT_SECONDS", s.network_time_limit_seconds);
    // The default bound of 86400 suits seconds, one day, but not a byte rate, so this one may go
    // up to 1073741824, which still fits a 32-bit unsigned.
    override_from("VERDALUNE_DOWNLOAD_MIN_BYTES_PER_SECOND", s.download_min_bytes_per_second,
                  1024ul * 1024 * 1024);
    override_from("VERDALUNE_DOWNLOAD_STALL_SECONDS", s.download_stall_seconds);
}

}  // namespace vd
