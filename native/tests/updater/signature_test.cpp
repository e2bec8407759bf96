/*
 * Checks that the minisign verifier accepts signatures made with the release key, in both the
 * prehashed and the legacy form, and refuses altered or foreign ones with a specific message. The
 * fixture makes two key pairs and a package in a temporary folder; tests sign that package, then
 * change either the signature text or the package and read the verdict. The public key parser is
 * tested on its own with equivalent spellings of one key and with malformed text.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "minisign_keys.hpp"
#include "support/temp_dir.hpp"
#include "updater/minisign.hpp"

namespace vd {
namespace {

using test::MinisignKeys;
using test::TempDir;

// Replaces the n-th line (0-based) of a signature file.
std::string with_line(const std::string& signature, size_t n, const std::string& line) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < signature.size()) {
        const size_t end = signature.find('\n', start);
        // Without a final newline, end is npos and substr clips the huge length to the rest of the
        // text.
        lines.push_back(signature.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // at() throws when the signature has fewer lines than expected, so a wrong index cannot pass
    // unnoticed.
    lines.at(n) = line;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// A key that fails to parse is a non-fatal failure here and yields a default key, so the caller
// goes on. error() is read only on failure, because gtest evaluates the streamed text only then.
MinisignPublicKey key_of(const MinisignKeys& keys) {
    auto key = parse_minisign_public_key(keys.public_key_file());
    EXPECT_TRUE(key) << key.error().text;
    return key ? *key : MinisignPublicKey{};
}

class Signatures : public ::testing::Test {
  protected:
    MinisignKeys release_keys;
    MinisignKeys other_keys;
    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    std::string package = dir / "verdalune-docs";
    void SetUp() override { test::write_file(package, std::string(300'000, 'p') + "program"); }
};

TEST_F(Signatures, AcceptsBothFormsMadeWithTheReleaseKey) {
    const MinisignPublicKey key = key_of(release_keys);
    for (bool legacy : {false, true}) {
        const std::string signature = release_keys.sign(package, legacy);
        // "RW" is the base64 of "Ed", "RU" of "ED".
        EXPECT_EQ(signature.substr(signature.find('\n') + 1, 2), legacy ? "RW" : "RU")
            << "minisign made the other form";
        Status ok = verify_minisign_file(package, signature, key);
        EXPECT_TRUE(ok) << (legacy ? "Ed: " : "ED: ") << ok.error().text;
    }
}

TEST_F(Signatures, RefusesEveryBrokenOrForeignSignature) {
    const MinisignPublicKey key = key_of(release_keys);
    const std::string good = release_keys.sign(package);
    const std::string good_legacy = release_keys.sign(package, true);
    const std::string foreign = other_keys.sign(package);

    const MinisignPublicKey other = key_of(other_keys);

    struct Case {
        const char* what;
        std::string signature;
        std::string expected_start;
    };
    // A minisign file has four lines: untrusted comment, signature, trusted comment, global
    // signature. Indexes 1, 2 and 3 below therefore hit the signature, the trusted comment and the
    // signature that covers that comment.
    const std::vector<Case> cases = {
        {"another key", foreign, "the package was signed with key "},
        {"no signature", "", "the signature is not a minisign signature"},
        {"garbage", "untrusted comment: x\n!!!\ntrusted comment: y\nAA==\n",
         "the signature is not a minisign signature"},
        {"a signature line cut short", with_line(good, 1, "RUQ="),
         "the signature is not a minisign signature"},
        {"a changed trusted comment", with_line(good, 2, "trusted comment: timestamp:2"),
         "the signature's trusted comment was changed"},
        {"a missing global signature", with_line(good, 3, ""),
         "the signature's trusted comment is not signed"},
        {"a legacy one with a changed trusted comment",
         with_line(good_legacy, 2, "trusted comment: file:other"),
         "the signature's trusted comment was changed"},
    };
    for (const Case& c : cases) {
        Status verdict = verify_minisign_file(package, c.signature, key);
        // Fatal, because error() is read next and needs a refused verdict.
        ASSERT_FALSE(verdict) << c.what;
        EXPECT_TRUE(verdict.error().text.starts_with(c.expected_start))
            << c.what << ": " << verdict.error().text;
    }
    // The foreign signature passes with its own key, which shows that the first case was refused
    // for the key and not for a malformed signature.
    EXPECT_TRUE(verify_minisign_file(package, foreign, other));
}

TEST_F(Signatures, RefusesAChangedPackageInBothForms) {
    const MinisignPublicKey key = key_of(release_keys);
    const std::string prehashed = release_keys.sign(package);
    const std::string legacy = release_keys.sign(package, true);
    // Both signatures were made before this write. The length stays 300,007 bytes and only the
    // byte at offset 300,000 differs, so neither a size check nor a look at the start of the file
    // would notice.
    test::write_file(package, std::string(300'000, 'p') + "Program");
    for (const std::string& signature : {prehashed, legacy}) {
        Status verdict = verify_minisign_file(package, signature, key);
        ASSERT_FALSE(verdict);
        EXPECT_EQ(verdict.error().text, "the signature does not match the package");
    }
}

TEST(MinisignPublicKey, ReadsTheFileItsBase64FormAndTheKeyLine) {
    MinisignKeys keys;
    const std::string file = keys.public_key_file();
    // The key line encodes 42 bytes (2 for the algorithm, 8 for the key id, 32 for the key), which
    // makes 42 / 3 * 4 = 56 characters.
    const std::string key_line = file.substr(file.find('\n') + 1, 56);
    // The length macro counts the terminating NUL that sodium_bin2base64 writes, so the buffer has
    // to be one longer than the text.
    std::string base64(sodium_base64_ENCODED_LEN(file.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(base64.data(), base64.size(), reinterpret_cast<const unsigned char*>(file.data()),
                      file.size(), sodium_base64_VARIANT_ORIGINAL);
    base64.resize(base64.size() - 1);  // the terminating NUL
    auto from_file = parse_minisign_public_key(file);
    auto from_base64 = parse_minisign_public_key(base64);
    auto from_line = parse_minisign_public_key(key_line);
    ASSERT_TRUE(from_file && from_base64 && from_line);
    EXPECT_EQ(from_file->key, from_base64->key);
    EXPECT_EQ(from_file->key_id, from_line->key_id);
    for (const char* text : {"", "untrusted comment: x\n", "RWQ=", "bm90IGEga2V5"}) {
        auto key = parse_minisign_public_key(text);
        ASSERT_FALSE(key) << text;
        EXPECT_EQ(key.error().text, "the update key is not a minisign public key");
    }
}

}  // namespace
}  // namespace vd
