#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace vd {

// A minisign public key: the key id and the Ed25519 key.
struct MinisignPublicKey {
    std::array<unsigned char, 8> key_id{};
    std::array<unsigned char, 32> key{};
};

// The key as the settings hold it: the public key file ("untrusted comment: ..." then the key
// line), that file in standard base64, or the key line alone.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text);

// Checks a minisign signature file (text) over the file at `path`, read from disk as it stands:
// the "ED" form signs the file's BLAKE2b-512 hash, the legacy "Ed" form the bytes themselves.
// The key id must be the key's, and the global signature must cover the trusted comment. The
// error names the first check that failed.
Status verify_minisign_file(const std::string& path, std::string_view signature_file,
                            const MinisignPublicKey& key);

}  // namespace vd
