// S3 presigned links: Signature Version 4 query-string authentication for any S3-compatible
// object store (AWS S3, Ceph RGW, MinIO, ...). A link names the object by its key, carries the
// access key id, the signing time and the lifetime, and is signed over the method, the path, the
// sorted query and the host with HMAC-SHA256 keys derived from the secret for the day, region and
// "s3". The payload is not signed (UNSIGNED-PAYLOAD), so one link works for any client.
//
// Use: S3Presigner presigner(location, credentials);
//      presigner.presign("GET", "vo/english_vo", unixNow, std::chrono::seconds(300)).url
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace brindle::content_server {

struct S3Location {
    std::string bucket;
    std::string region = "us-east-1";
    // scheme://host[:port] without a path; empty means AWS's https://s3.<region>.amazonaws.com.
    std::string endpoint{};
    // Path style puts the bucket in the path (endpoint/bucket/key), which every store and any
    // bucket name supports; virtual-host style puts it in the host name (bucket.endpoint/key).
    bool pathStyle = false;
};

struct S3Credentials {
    std::string accessKeyId;
    std::string secretAccessKey;
    std::string sessionToken{};  // temporary credentials only; sent as X-Amz-Security-Token
};

inline constexpr const char* kS3AccessKeyVariable = "AWS_ACCESS_KEY_ID";
inline constexpr const char* kS3SecretKeyVariable = "AWS_SECRET_ACCESS_KEY";
inline constexpr const char* kS3SessionTokenVariable = "AWS_SESSION_TOKEN";

// The credentials from AWS_ACCESS_KEY_ID, AWS_SECRET_ACCESS_KEY and AWS_SESSION_TOKEN (optional).
Result<S3Credentials> s3CredentialsFromEnvironment(
    const std::function<std::optional<std::string>(const char*)>& environment);

// Percent-encodes every byte but A-Z a-z 0-9 - _ . ~ (and '/' when `keepSlash`), as %XX in upper
// case: the encoding both the canonical request and the link itself use.
std::string s3UriEncode(std::string_view text, bool keepSlash);

struct PresignedRequest {
    std::string url;
    // The texts the signature is computed over; a store's SignatureDoesNotMatch answer shows its
    // own, so these are what to compare when a store refuses a link.
    std::string canonicalRequest;
    std::string stringToSign;
};

class S3Presigner {
  public:
    S3Presigner(S3Location location, S3Credentials credentials);

    // A link for `method` on object `key` signed at unix time `now`, valid for `lifetime`
    // (1 s to 7 days, as S3 accepts).
    PresignedRequest presign(std::string_view method, std::string_view key, std::int64_t now,
                             std::chrono::seconds lifetime) const;

  private:
    S3Location location_;
    S3Credentials credentials_;
    std::string scheme_;  // "https://" or "http://"
    std::string host_;    // the Host header's value the link is signed for
};

}  // namespace brindle::content_server
