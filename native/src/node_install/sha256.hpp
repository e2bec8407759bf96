#pragma once

#include <sodium.h>

#include <string>
#include <string_view>

namespace vd {

// SHA-256 over data that arrives in pieces.
class Sha256 {
  public:
    Sha256();
    void update(std::string_view bytes);
    // Lower-case hexadecimal digest; the object is spent afterwards.
    std::string finish_hex();

  private:
    crypto_hash_sha256_state state_{};
};

}  // namespace vd
