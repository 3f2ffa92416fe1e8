#include "content_server/s3_presigner.hpp"

#include <gtest/gtest.h>

#include <map>

#include "content_server/server_config.hpp"

namespace brindle::content_server {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t k20130524 = 1369353600;  // 2013-05-24T00:00:00Z
const S3Credentials kExampleCredentials{"AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"};

// AWS's worked example of a presigned GET (virtual-host style, us-east-1, one day), with every
// intermediate text AWS publishes for it.
TEST(S3Presigner, ReproducesAwsPublishedPresignedGetExample) {
    const S3Presigner presigner({.bucket = "examplebucket", .endpoint = "https://s3.amazonaws.com"},
                                kExampleCredentials);
    const PresignedRequest request = presigner.presign("GET", "test.txt", k20130524, 86400s);
    EXPECT_EQ(
        request.canonicalRequest,
        "GET\n"
        "/test.txt\n"
        "X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=AKIAIOSFODNN7EXAMPLE%2F20130524%2Fus-east-1"
        "%2Fs3%2Faws4_request&X-Amz-Date=20130524T000000Z&X-Amz-Expires=86400&X-Amz-SignedHeaders=host\n"
        "host:examplebucket.s3.amazonaws.com\n"
        "\n"
        "host\n"
        "UNSIGNED-PAYLOAD");
    EXPECT_EQ(request.stringToSign,
              "AWS4-HMAC-SHA256\n"
              "20130524T000000Z\n"
              "20130524/us-east-1/s3/aws4_request\n"
              "3bfa292879f6447bbcda7001decf97f4a54dc650c8942174ae0a9121cf58ad04");
    EXPECT_EQ(request.url,
              "https://examplebucket.s3.amazonaws.com/test.txt?X-Amz-Algorithm=AWS4-HMAC-SHA256"
              "&X-Amz-Credential=AKIAIOSFODNN7EXAMPLE%2F20130524%2Fus-east-1%2Fs3%2Faws4_request"
              "&X-Amz-Date=20130524T000000Z&X-Amz-Expires=86400&X-Amz-SignedHeaders=host"
              "&X-Amz-Signature=aeeed9bbccd4d02ee5c0109b86d86835f995330da4c265957d157751f604d404");
}

TEST(S3Presigner, EncodesEachByteOutsideTheUnreservedSetAsUpperCaseHex) {
    const std::pair<std::string, std::string> cases[] = {
        {"AZaz09-_.~", "AZaz09-_.~"}, {"vo/english vo", "vo/english%20vo"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"}, {"caf\xc3\xa9", "caf%C3%A9"},
        {"x%41", "x%2541"},           {"?#*", "%3F%23%2A"},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(s3UriEncode(text, true), encoded) << text;
    EXPECT_EQ(s3UriEncode("a/b", false), "a%2Fb");
}

TEST(S3Presigner, PutsTheBucketInThePathOrTheHostAsConfigured) {
    S3Location location{.bucket = "content", .region = "eu-west-1"};
    const std::string virtualHost =
        S3Presigner(location, kExampleCredentials).presign("GET", "a b", k20130524, 60s).url;
    EXPECT_TRUE(virtualHost.starts_with("https://content.s3.eu-west-1.amazonaws.com/a%20b?")) << virtualHost;

    location.endpoint = "http://127.0.0.1:9000";
    location.pathStyle = true;
    const PresignedRequest path =
        S3Presigner(location, kExampleCredentials).presign("GET", "vo/x", k20130524, 60s);
    EXPECT_TRUE(path.url.starts_with("http://127.0.0.1:9000/content/vo/x?")) << path.url;
    EXPECT_NE(path.canonicalRequest.find("\nhost:127.0.0.1:9000\n"), std::string::npos)
        << path.canonicalRequest;
    EXPECT_NE(path.url.find("%2Feu-west-1%2Fs3%2Faws4_request"), std::string::npos);
}

TEST(S3Presigner, SignsTheSessionTokenOfTemporaryCredentials) {
    const S3Location location{.bucket = "examplebucket", .endpoint = "https://s3.amazonaws.com"};
    S3Credentials temporary = kExampleCredentials;
    temporary.sessionToken = "token/with+chars=";
    const PresignedRequest plain =
        S3Presigner(location, kExampleCredentials).presign("GET", "t", k20130524, 60s);
    const PresignedRequest withToken = S3Presigner(location, temporary).presign("GET", "t", k20130524, 60s);
    // Sorted between X-Amz-Expires and X-Amz-SignedHeaders, and inside the signed query.
    EXPECT_NE(
        withToken.canonicalRequest.find(
            "&X-Amz-Expires=60&X-Amz-Security-Token=token%2Fwith%2Bchars%3D&X-Amz-SignedHeaders=host\n"),
        std::string::npos)
        << withToken.canonicalRequest;
    EXPECT_NE(plain.url.substr(plain.url.size() - 64), withToken.url.substr(withToken.url.size() - 64));
}

TEST(S3Presigner, ReadsCredentialsAndStoreOptions) {
    std::map<std::string, std::string> variables = {
        {"AWS_ACCESS_KEY_ID", "AKID"}, {"AWS_SECRET_ACCESS_KEY", "secret"}, {"AWS_SESSION_TOKEN", "token"}};
    const auto environment = [&variables](const char* name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const auto parsed =
        parseServerArguments({"--root", "/c", "--s3-bucket", "content", "--s3-region", "eu-west-1",
                              "--s3-endpoint", "http://127.0.0.1:9000", "--s3-addressing", "path"},
                             environment);
    ASSERT_TRUE(std::holds_alternative<ServerConfig>(parsed)) << std::get<std::string>(parsed);
    const ServerConfig& config = std::get<ServerConfig>(parsed);
    ASSERT_TRUE(config.s3);
    EXPECT_EQ(config.s3->bucket, "content");
    EXPECT_EQ(config.s3->region, "eu-west-1");
    EXPECT_EQ(config.s3->endpoint, "http://127.0.0.1:9000");
    EXPECT_TRUE(config.s3->pathStyle);
    EXPECT_EQ(config.s3Credentials.accessKeyId, "AKID");
    EXPECT_EQ(config.s3Credentials.secretAccessKey, "secret");
    EXPECT_EQ(config.s3Credentials.sessionToken, "token");
    EXPECT_FALSE(std::get<ServerConfig>(parseServerArguments({"--root", "/c"}, environment)).s3);

    const std::vector<std::vector<std::string>> refused = {
        {"--root", "/c", "--s3-bucket", "b", "--s3-endpoint", "s3.example"},
        {"--root", "/c", "--s3-bucket", "b", "--s3-endpoint", "https://s3.example/path"},
        {"--root", "/c", "--s3-bucket", "b", "--s3-endpoint", "https://user@s3.example"},
        {"--root", "/c", "--s3-bucket", "b", "--s3-addressing", "dns"},
        {"--root", "/c", "--s3-bucket", ""},
    };
    for (const auto& args : refused)
        EXPECT_TRUE(std::holds_alternative<std::string>(parseServerArguments(args, environment)))
            << args.back();
    variables.erase("AWS_SECRET_ACCESS_KEY");
    EXPECT_TRUE(std::holds_alternative<std::string>(
        parseServerArguments({"--root", "/c", "--s3-bucket", "content"}, environment)));
}

}  // namespace
}  // namespace brindle::content_server
