/*
 * Turns the text of a release manifest into an offer for this platform, or an error naming the
 * first thing wrong. Fields are checked in order: version, optional texts, platform entry,
 * address, signature. The signature is only brought into its text form here; whether it is well
 * formed or matches the package is not examined.
 */
#include "updater/release_manifest.hpp"

#include <sodium.h>

#include <vector>

#include "common/json.hpp"

namespace vd {
namespace {

Error manifest_error(const std::string& what) {
    return fail("invalid release manifest: " + what);
}

// A signature given as base64 of the signature file, as the release tooling writes it, is
// decoded; one given as the file's own text is taken as it is.
Result<std::string> signature_text(const std::string& value) {
    if (value.starts_with("untrusted comment:"))
        return value;
    // The decoded form is shorter than the text, so length, and not the buffer size, marks its end
    // below.
    std::vector<unsigned char> bytes(value.size());
    size_t length = 0;
    // Spaces and line breaks are skipped, so wrapped base64 is accepted. An empty value is refused
    // first, as it would otherwise decode to an empty signature.
    if (value.empty() || sodium_base642bin(bytes.data(), bytes.size(), value.data(), value.size(), " \r\n", &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        return manifest_error("the signature is neither a signature file nor base64");
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

}  // namespace

Result<ReleaseOffer> parse_release_manifest(std::string_view text) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return manifest_error("not a JSON object");
    // The contains test comes first because [] on a mutable object would insert a missing key as
    // null.
    if (!root.contains("version") || !root["version"].is_string())
        return manifest_error("\"version\" is missing or not a text");
    ReleaseOffer offer;
    offer.version = root["version"].get<std::string>();
    // Parsed at once, so a manifest whose version cannot be compared is refused whatever else it
    // holds.
    auto parsed = parse_release_version(offer.version);
    if (!parsed)
        return manifest_error(parsed.error().text);
    offer.parsed = *parsed;
    // Notes and date are optional: one of the wrong type is treated as absent and does not spoil
    // the offer.
    if (root.contains("notes") && root["notes"].is_string())
        offer.notes = root["notes"].get<std::string>();
    if (root.contains("pub_date") && root["pub_date"].is_string())
        offer.pub_date = root["pub_date"].get<std::string>();

    const std::string platform(kUpdatePlatform);
    if (!root.contains("platforms") || !root["platforms"].is_object())
        return manifest_error("\"platforms\" is missing or not an object");
    const Json& platforms = root["platforms"];
    // Only this platform's entry is looked at, so a broken one for another platform does no harm.
    // As platforms is const, [] requires that the key exists, which contains ensures.
    if (!platforms.contains(platform) || !platforms[platform].is_object())
        return manifest_error("no package for " + platform);
    const Json& entry = platforms[platform];
    if (!entry.contains("url") || !entry["url"].is_string() || entry["url"].get<std::string>().empty())
        return manifest_error("the " + platform + " package has no \"url\"");
    if (!entry.contains("signature") || !entry["signature"].is_string())
        return manifest_error("the " + platform + " package has no \"signature\"");
    offer.url = entry["url"].get<std::string>();
    auto signature = signature_text(entry["signature"].get<std::string>());
    if (!signature)
        return std::move(signature).error();
    offer.signature = *std::move(signature);
    return offer;
}

}  // namespace vd
