/*
 * Turns an object key into a link that carries its own signature. The constructor settles scheme
 * and host once; presign then builds the path and the sorted query, hashes them as the canonical
 * request and signs that with a key derived through four chained HMACs. The same encoded path and
 * query go into both the signature and the link, so a change to one must reach the other. presign
 * takes the time as an argument and changes no member.
 */
#include "content_server/s3_presigner.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>
#include <vector>

namespace brindle::content_server {
namespace {

using Digest = std::array<unsigned char, 32>;

// Signature Version 4 wants lower-case hex here, unlike the upper-case digits of s3UriEncode: the
// byte 0xaf gives "af".
std::string toHex(const Digest& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0f]);
    }
    return text;
}

Digest sha256(std::string_view text) {
    Digest digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

// The key's length is passed along, so it may hold zero bytes; this lets one MAC serve as the key
// of the next.
Digest hmac(std::string_view key, std::string_view message) {
    Digest mac{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac.data(), &length);
    return mac;
}

// The view borrows the digest's bytes, so the digest must outlive it.
std::string_view asText(const Digest& digest) {
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

// "20130524T000000Z"
std::string amzTime(std::int64_t now) {
    const auto time = static_cast<std::time_t>(now);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

}  // namespace

Result<S3Credentials> s3CredentialsFromEnvironment(
    const std::function<std::optional<std::string>(const char*)>& environment) {
    const auto id = environment(kS3AccessKeyVariable);
    const auto secret = environment(kS3SecretKeyVariable);
    // An id or secret that is set but empty counts as missing; a missing token becomes an empty
    // one, which presign leaves out.
    if (!id || id->empty() || !secret || secret->empty())
        return Error{std::string("S3 links need ") + kS3AccessKeyVariable + " and " + kS3SecretKeyVariable +
                     " in the environment"};
    return S3Credentials{*id, *secret, environment(kS3SessionTokenVariable).value_or("")};
}

std::string s3UriEncode(std::string_view text, bool keepSlash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed, and a byte such as 0xe9 would then shift to a negative index;
        // as unsigned it gives "%E9".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved || (keepSlash && c == '/')) {
            encoded.push_back(ch);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[c >> 4]);
            encoded.push_back(kHex[c & 0x0f]);
        }
    }
    return encoded;
}

S3Presigner::S3Presigner(S3Location location, S3Credentials credentials)
    : location_(std::move(location)), credentials_(std::move(credentials)) {
    std::string endpoint =
        location_.endpoint.empty() ? "https://s3." + location_.region + ".amazonaws.com" : location_.endpoint;
    const auto schemeEnd = endpoint.find("://");
    const std::size_t hostAt = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    scheme_ = hostAt == 0 ? "https://" : endpoint.substr(0, hostAt);
    host_ = endpoint.substr(hostAt);
    while (!host_.empty() && host_.back() == '/') host_.pop_back();
    if (!location_.pathStyle) host_ = location_.bucket + "." + host_;
}

PresignedRequest S3Presigner::presign(std::string_view method, std::string_view key, std::int64_t now,
                                      std::chrono::seconds lifetime) const {
    const std::string time = amzTime(now);
    const std::string scope = time.substr(0, 8) + "/" + location_.region + "/s3/aws4_request";
    const std::string path =
        "/" + (location_.pathStyle ? s3UriEncode(location_.bucket, false) + "/" : std::string()) +
        s3UriEncode(key, true);

    std::vector<std::pair<std::string, std::string>> query = {
        {"X-Amz-Algorithm", "AWS4-HMAC-SHA256"},
        {"X-Amz-Credential", credentials_.accessKeyId + "/" + scope},
        {"X-Amz-Date", time},
        {"X-Amz-Expires", std::to_string(lifetime.count())},
        {"X-Amz-SignedHeaders", "host"},
    };
    // The token must join before the sort, because it is part of the signed query.
    if (!credentials_.sessionToken.empty())
        query.emplace_back("X-Amz-Security-Token", credentials_.sessionToken);
    for (auto& [name, value] : query) {
        name = s3UriEncode(name, false);
        value = s3UriEncode(value, false);
    }
    // The canonical query is ordered by encoded names, so sorting has to follow the encoding.
    std::sort(query.begin(), query.end());
    std::string queryText;
    for (const auto& [name, value] : query) queryText += (queryText.empty() ? "" : "&") + name + "=" + value;

    PresignedRequest request;
    // The empty line closes the header list, and the "host" after it must match
    // X-Amz-SignedHeaders.
    request.canonicalRequest = std::string(method) + "\n" + path + "\n" + queryText + "\nhost:" + host_ +
                               "\n\nhost\nUNSIGNED-PAYLOAD";
    request.stringToSign =
        "AWS4-HMAC-SHA256\n" + time + "\n" + scope + "\n" + toHex(sha256(request.canonicalRequest));
    // The order date, region, service is fixed by the scheme, and each value must equal its part
    // of `scope`.
    const Digest dateKey = hmac("AWS4" + credentials_.secretAccessKey, time.substr(0, 8));
    const Digest regionKey = hmac(asText(dateKey), location_.region);
    const Digest serviceKey = hmac(asText(regionKey), "s3");
    const Digest signingKey = hmac(asText(serviceKey), "aws4_request");
    const std::string signature = toHex(hmac(asText(signingKey), request.stringToSign));
    // The signature cannot cover itself, so it is appended after the signed query.
    request.url = scheme_ + host_ + path + "?" + queryText + "&X-Amz-Signature=" + signature;
    return request;
}

}  // namespace brindle::content_server
