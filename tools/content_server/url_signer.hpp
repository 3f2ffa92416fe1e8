// Expiring download links. A link to content path P (relative, '/'-separated, not escaped)
// that stops working after unix time E carries
//   signature = lower-case hex of HMAC-SHA256(secret, P + "\n" + E)
// with E in decimal. Verifying recomputes the HMAC and compares in constant time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brindle::content_server {

enum class LinkCheck { Valid, Expired, BadSignature };

class UrlSigner {
  public:
    explicit UrlSigner(std::string secret) : secret_(std::move(secret)) {}

    std::string sign(std::string_view path, std::int64_t expires) const;
    // `expiresText` and `signature` come from the request as they are; `now` is unix seconds.
    LinkCheck check(std::string_view path, std::string_view expiresText, std::string_view signature,
                    std::int64_t now) const;

  private:
    std::string secret_;
};

// Compares two secrets without letting the time taken depend on where they differ (or on
// their lengths): both are hashed and the digests compared with CRYPTO_memcmp.
bool equalInConstantTime(std::string_view a, std::string_view b);

// 32 random bytes from OpenSSL's generator, as 64 hex digits.
std::string randomSecret();

}  // namespace brindle::content_server
