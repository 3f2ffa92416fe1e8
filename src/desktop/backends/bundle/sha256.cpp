/*
 * Hashes a byte range in one OpenSSL call and spells the digest out as lower-case hex, the form
 * the manifest parser insists on.
 */
#include "sha256.hpp"

#include <openssl/evp.h>

#include <array>

namespace brindle::bundle {

std::string sha256Hex(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: 0x3f becomes "3f", and SHA-256's 32 bytes make 64 digits.
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0f]);
    }
    return text;
}

}  // namespace brindle::bundle
