/*
 * Wraps libsodium's incremental SHA-256: the constructor sets up the running state, update folds
 * in further bytes, and finish_hex closes the state and spells the 32-byte digest as 64
 * characters.
 */
#include "node_install/sha256.hpp"

#include <mutex>

namespace vd {

Sha256::Sha256() {
    static std::once_flag initialised;
    // Only picks the fastest implementation; the portable one works without it.
    std::call_once(initialised, [] { [[maybe_unused]] const int ignored = sodium_init(); });
    crypto_hash_sha256_init(&state_);
}

void Sha256::update(std::string_view bytes) {
    crypto_hash_sha256_update(&state_, reinterpret_cast<const unsigned char*>(bytes.data()),
                              bytes.size());
}

std::string Sha256::finish_hex() {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state_, digest);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        // High half first: byte 0xA7 gives 'a' (10), then '7'.
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

}  // namespace vd
