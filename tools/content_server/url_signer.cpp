/*
 * Makes and verifies the signatures of expiring download links. sign() turns a path and an expiry
 * time into a hex HMAC keyed by the signer's secret; check() parses the expiry text of a request,
 * signs the pair again and compares, and looks at the clock last.
 */
#include "content_server/url_signer.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <stdexcept>

namespace brindle::content_server {
namespace {

std::string toHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0f]);
    }
    return text;
}

std::array<unsigned char, 32> sha256(std::string_view text) {
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

}  // namespace

std::string UrlSigner::sign(std::string_view path, std::int64_t expires) const {
    // The decimal number holds no newline, so the last newline marks where the path ends and two
    // different pairs of path and time never give the same message.
    const std::string message = std::string(path) + "\n" + std::to_string(expires);
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac.data(), &length);
    return toHex(mac.data(), length);
}

LinkCheck UrlSigner::check(std::string_view path, std::string_view expiresText, std::string_view signature,
                           std::int64_t now) const {
    std::int64_t expires = 0;
    const auto [end, error] =
        std::from_chars(expiresText.data(), expiresText.data() + expiresText.size(), expires);
    // The whole text must be one non-negative number: "12x" stops short of the end, and an empty
    // text or one too big for 64 bits sets the error.
    if (error != std::errc() || end != expiresText.data() + expiresText.size() || expires < 0)
        return LinkCheck::BadSignature;
    // The signature is checked first so that an expired answer is only given for real links.
    if (!equalInConstantTime(sign(path, expires), signature)) return LinkCheck::BadSignature;
    // The expiry second itself still counts: with expires 100, now 100 is Valid and 101 is
    // Expired.
    return now > expires ? LinkCheck::Expired : LinkCheck::Valid;
}

bool equalInConstantTime(std::string_view a, std::string_view b) {
    const auto left = sha256(a);
    const auto right = sha256(b);
    return CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

std::string randomSecret() {
    std::array<unsigned char, 32> bytes{};
    // RAND_bytes returns 1 on success; throwing otherwise keeps the zero-filled array from being
    // handed out as a secret.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("the system random generator failed");
    return toHex(bytes.data(), bytes.size());
}

}  // namespace brindle::content_server
