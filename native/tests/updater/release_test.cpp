/*
 * Checks how release versions are parsed and ordered, and how a release manifest is turned into an
 * offer for linux-x86_64. The tests are mostly tables of inputs with the expected order or the
 * exact error text, so a change in wording fails them too. No network or files are involved:
 * manifests are passed as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/json.hpp"
#include "updater/release_manifest.hpp"
#include "updater/release_version.hpp"

namespace vd {
namespace {

// Text that does not parse is recorded as a failure and replaced by a default version, so the
// comparison around it can still run.
ReleaseVersion v(const char* text) {
    auto parsed = parse_release_version(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : ReleaseVersion{};
}

TEST(ReleaseVersion, OrdersAsSemanticVersions) {
    struct Case {
        const char* lower;
        const char* higher;
    };
    // Numbers compare by value, so 0.3.10 is above 0.3.9 and beta.11 above beta.2. A pre-release
    // is below its release, a longer one is above its own prefix (alpha, alpha.1), and a numeric
    // part is below a word (alpha.1, alpha.beta).
    const Case cases[] = {
        {"0.3.8", "0.3.9"},       {"0.3.8", "0.4.0"},         {"0.3.9", "0.3.10"},
        {"0.9.9", "1.0.0"},       {"1.0.0-beta", "1.0.0"},    {"1.0.0-alpha", "1.0.0-alpha.1"},
        {"1.0.0-alpha.1", "1.0.0-alpha.beta"}, {"1.0.0-beta.2", "1.0.0-beta.11"},
        {"1.0.0-rc.1", "1.0.0"},  {"0.3.8", "v0.3.9"},
    };
    for (const Case& c : cases) {
        EXPECT_LT(v(c.lower), v(c.higher)) << c.lower << " < " << c.higher;
        // Asks the reverse as well, so both operators have to agree on the pair.
        EXPECT_GT(v(c.higher), v(c.lower)) << c.higher << " > " << c.lower;
    }
    EXPECT_EQ(v("0.3.8"), v("v0.3.8"));
    // Build metadata after the plus sign does not take part in the comparison.
    EXPECT_EQ(v("0.3.8+build.7"), v("0.3.8"));
}

TEST(ReleaseVersion, RefusesWhatIsNoVersion) {
    // Besides wrong part counts and words, this covers leading zeros in the core (01.3.8) and in a
    // numeric pre-release part (-01), empty pre-release parts, and a leading space, which is not
    // trimmed.
    for (const char* text : {"", "0.3", "0.3.8.1", "0.3.x", "01.3.8", "0.3.8-", "0.3.8-be..ta",
                             "0.3.8-01", " 0.3.8", "latest"}) {
        auto parsed = parse_release_version(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error().text, std::string("invalid version \"") + text + "\"");
    }
}

// Has the four-line layout of a minisign signature file. The parser is expected to hand the text
// back and not to verify it.
constexpr const char* kSignatureFile =
    "untrusted comment: signature from minisign secret key\n"
    "RUQ=\ntrusted comment: timestamp:1\nAA==\n";

TEST(ReleaseManifest, ReadsThePackageOfThisPlatform) {
    auto offer = parse_release_manifest(R"({
      "version": "0.4.0", "notes": "## New\n- faster", "pub_date": "2026-12-01T10:00:00Z",
      "platforms": {
        "windows-x86_64": {"url": "https://dl.example/win.zip", "signature": "x"},
        "linux-x86_64": {"url": "https://dl.example/verdalune-docs",
                         "signature": "dW50cnVzdGVkIGNvbW1lbnQ6IGE="}
      }})");
    ASSERT_TRUE(offer) << offer.error().text;
    EXPECT_EQ(offer->version, "0.4.0");
    EXPECT_EQ(offer->notes, "## New\n- faster");
    EXPECT_EQ(offer->pub_date, "2026-12-01T10:00:00Z");
    EXPECT_EQ(offer->url, "https://dl.example/verdalune-docs");
    // The base64 form of the signature file is decoded; the file's own text is kept as it is.
    EXPECT_EQ(offer->signature, "untrusted comment: a");

    Json plain = Json::parse(R"({"version": "0.4.0", "platforms": {"linux-x86_64": {"url": "u"}}})");
    // Set on the parsed object so that dump() escapes the line breaks, which raw JSON text may not
    // contain inside a string.
    plain["platforms"]["linux-x86_64"]["signature"] = kSignatureFile;
    auto same = parse_release_manifest(plain.dump());
    ASSERT_TRUE(same) << same.error().text;
    EXPECT_EQ(same->signature, kSignatureFile);
    // Both fields are optional but differ when absent: notes become an empty text, while the date
    // stays without a value.
    EXPECT_EQ(same->notes, "");
    EXPECT_FALSE(same->pub_date);
}

TEST(ReleaseManifest, NamesWhatIsMissing) {
    struct Case {
        const char* manifest;
        const char* error;
    };
    // The rows follow the order of the checks: object, version, platforms, this platform's entry,
    // url, signature. The row with version "soon" also lacks a package, and the version error is
    // the one reported.
    const Case cases[] = {
        {"<html>", "invalid release manifest: not a JSON object"},
        {"[1]", "invalid release manifest: not a JSON object"},
        {R"({"platforms": {}})", "invalid release manifest: \"version\" is missing or not a text"},
        {R"({"version": "soon", "platforms": {}})",
         "invalid release manifest: invalid version \"soon\""},
        {R"({"version": "0.4.0"})",
         "invalid release manifest: \"platforms\" is missing or not an object"},
        {R"({"version": "0.4.0", "platforms": {"darwin-aarch64": {}}})",
         "invalid release manifest: no package for linux-x86_64"},
        {R"({"version": "0.4.0", "platforms": {"linux-x86_64": {"signature": "x"}}})",
         "invalid release manifest: the linux-x86_64 package has no \"url\""},
        {R"({"version": "0.4.0", "platforms": {"linux-x86_64": {"url": "https://a/b"}}})",
         "invalid release manifest: the linux-x86_64 package has no \"signature\""},
        {R"({"version": "0.4.0", "platforms": {"linux-x86_64": {"url": "https://a/b", "signature": "%%"}}})",
         "invalid release manifest: the signature is neither a signature file nor base64"},
    };
    for (const Case& c : cases) {
        auto offer = parse_release_manifest(c.manifest);
        ASSERT_FALSE(offer) << c.manifest;
        EXPECT_EQ(offer.error().text, c.error) << c.manifest;
    }
}

}  // namespace
}  // namespace vd
