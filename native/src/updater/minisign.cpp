/*
 * Checks that a file was signed with a given minisign key. The key text is first reduced to an id
 * and an Ed25519 key; verification then splits the signature file into its four lines, compares
 * key ids, reads the file in the form the algorithm letters ask for, and checks two signatures.
 * The second one covers the first signature plus the trusted comment, so both must pass before
 * success is returned. Each failure returns at once with its own message.
 */
#include "updater/minisign.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "common/os_error.hpp"
#include "common/unique_fd.hpp"

namespace vd {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// call_once makes concurrent verifications wait for the first one to finish the setup.
void init_sodium_once() {
    static std::once_flag done;
    std::call_once(done, [] {
        // Only fails when no random source exists; verification does not need one.
        [[maybe_unused]] const int status = sodium_init();
    });
}

// Empty lines in the middle are kept, so line numbers stay meaningful, but a final newline adds
// none: "a\nb\n" gives two lines. The views point into the given text, which must outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool decode_base64(std::string_view text, std::vector<unsigned char>& out) {
    if (text.empty())
        return false;
    // Decoded data is never longer than its base64 text, so this size is enough; the buffer is cut
    // to the real length afterwards.
    out.assign(text.size(), 0);
    size_t length = 0;
    // Spaces and tabs are skipped. As no end pointer is passed, any other stray character, a line
    // break included, fails the whole decode instead of ending it early.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        return false;
    }
    out.resize(length);
    return true;
}

std::string key_id_hex(const unsigned char* id) {
    // minisign prints the id as the little-endian number it is stored as.
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Runs from the last byte down, so the stored bytes 01 02 03 04 05 06 07 08 print as
    // 0807060504030201.
    for (int i = 7; i >= 0; --i) {
        hex.push_back(digits[id[i] >> 4]);
        hex.push_back(digits[id[i] & 15]);
    }
    return hex;
}

// The file's bytes, or their BLAKE2b-512 hash, read in one pass.
Result<std::vector<unsigned char>> signed_message(const std::string& path, bool prehashed) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return fail("cannot read " + path + ": " + last_os_error_text());
    crypto_generichash_state state;
    // No key and the maximum length of 64 bytes, as plain BLAKE2b-512 needs.
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<unsigned char> whole;
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        // A read interrupted by a signal has taken nothing and is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail("cannot read " + path + ": " + last_os_error_text());
        if (n == 0)
            break;
        // Hashing needs just the one 64 KiB buffer. The legacy form has to hold the whole file in
        // memory, since the signature is checked over the bytes themselves.
        if (prehashed)
            crypto_generichash_update(&state, buffer.data(), static_cast<size_t>(n));
        else
            whole.insert(whole.end(), buffer.begin(), buffer.begin() + n);
    }
    if (!prehashed)
        return whole;
    std::vector<unsigned char> hash(crypto_generichash_BYTES_MAX);
    crypto_generichash_final(&state, hash.data(), hash.size());
    return hash;
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text) {
    std::string decoded;
    std::string_view file = text;
    // A bare key line begins with "RW" because that is how base64 writes the leading bytes 'E' and
    // 'd'. Text with neither opening is taken as the whole key file in base64.
    if (!text.starts_with(kUntrusted) && !text.starts_with("RW")) {
        std::vector<unsigned char> bytes;
        if (!decode_base64(text, bytes))
            return fail("the update key is not a minisign public key");
        decoded.assign(bytes.begin(), bytes.end());
        // The views taken below point into decoded, which is why it is declared outside this
        // block.
        file = decoded;
    }
    std::string_view key_line;
    for (std::string_view line : lines_of(file)) {
        if (!line.empty() && !line.starts_with(kUntrusted)) {
            key_line = line;
            break;
        }
    }
    std::vector<unsigned char> raw;
    // 42 bytes are 2 algorithm letters, 8 of key id and 32 of key, which fixes the offsets 2 and
    // 10 used below.
    if (key_line.empty() || !decode_base64(key_line, raw) || raw.size() != 42 || raw[0] != 'E' ||
        raw[1] != 'd') {
        return fail("the update key is not a minisign public key");
    }
    MinisignPublicKey key;
    std::copy(raw.begin() + 2, raw.begin() + 10, key.key_id.begin());
    std::copy(raw.begin() + 10, raw.end(), key.key.begin());
    return key;
}

Status verify_minisign_file(const std::string& path, std::string_view signature_file,
                            const MinisignPublicKey& key) {
    init_sodium_once();
    const auto lines = lines_of(signature_file);
    // The order is fixed: comment, signature, trusted comment, global signature. Lines after the
    // fourth are ignored.
    if (lines.size() < 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
        return fail("the signature is not a minisign signature");
    std::vector<unsigned char> signature;
    // 74 bytes are 2 algorithm letters, 8 of key id and 64 of signature.
    if (!decode_base64(lines[1], signature) || signature.size() != 74)
        return fail("the signature is not a minisign signature");
    // Only the case of the second letter tells the two forms apart.
    const bool prehashed = signature[0] == 'E' && signature[1] == 'D';
    const bool legacy = signature[0] == 'E' && signature[1] == 'd';
    if (!prehashed && !legacy)
        return fail("the signature uses an unknown algorithm");
    // Compared before the file is read, so a package signed with another key is reported by its
    // ids and not as a plain mismatch.
    if (!std::equal(key.key_id.begin(), key.key_id.end(), signature.begin() + 2)) {
        return fail("the package was signed with key " + key_id_hex(signature.data() + 2) +
                    ", not with the update key " + key_id_hex(key.key_id.data()));
    }

    auto message = signed_message(path, prehashed);
    if (!message)
        return std::move(message).error();
    if (crypto_sign_verify_detached(signature.data() + 10, message->data(), message->size(),
                                    key.key.data()) != 0) {
        return fail("the signature does not match the package");
    }

    // The trusted comment is covered by a second signature over the first one and the comment.
    const std::string_view comment = lines[2].substr(kTrusted.size());
    std::vector<unsigned char> global;
    if (!decode_base64(lines[3], global) || global.size() != crypto_sign_BYTES)
        return fail("the signature's trusted comment is not signed");
    // Rebuilds what the global signature was made over: the 64 signature bytes without letters and
    // key id, then the comment without its prefix or line ending.
    std::vector<unsigned char> covered(signature.begin() + 10, signature.end());
    covered.insert(covered.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global.data(), covered.data(), covered.size(),
                                    key.key.data()) != 0) {
        return fail("the signature's trusted comment was changed");
    }
    return ok_status();
}

}  // namespace vd
