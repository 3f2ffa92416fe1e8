#include "content_server/server_config.hpp"

#include <charconv>

namespace brindle::content_server {
namespace {

std::optional<long long> parseInteger(const std::string& text, long long low, long long high) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// scheme://host[:port], nothing after the authority: the links append the path and query.
bool isEndpoint(const std::string& text) {
    for (const char* scheme : {"http://", "https://"}) {
        if (!text.starts_with(scheme)) continue;
        const std::string authority = text.substr(std::string_view(scheme).size());
        return !authority.empty() && authority.find_first_of("/?#@ ") == std::string::npos;
    }
    return false;
}

}  // namespace

std::string serverUsage() {
    return "usage: brindle-content-server --root DIR [options]\n"
           "  --root DIR             folder whose files are handed out (required)\n"
           "  --host ADDRESS         address to listen on (default 127.0.0.1)\n"
           "  --port N               port, 0 picks a free one and prints it (default 8080)\n"
           "  --sign-path PATH       path of the signed-URL service (default /api/v2/getFileSignedUrl)\n"
           "  --app ID               application identifier clients send (default BrindleAR)\n"
           "  --key KEY              access key clients send (or BRINDLE_ACCESS_KEY)\n"
           "  --secret TEXT          HMAC key of download links (or BRINDLE_SIGNING_SECRET; random if "
           "unset)\n"
           "  --link-lifetime SECS   how long a download link works (default 300)\n"
           "  --threads N            HTTP event-loop threads (default 16)\n"
           "  --public-url URL       base of the links handed out (default http://HOST:PORT)\n"
           "  --s3-bucket NAME       hand out S3 presigned links to this bucket instead (credentials from\n"
           "                         AWS_ACCESS_KEY_ID, AWS_SECRET_ACCESS_KEY, AWS_SESSION_TOKEN)\n"
           "  --s3-region NAME       the bucket's region (default us-east-1)\n"
           "  --s3-endpoint URL      the store, http(s)://HOST[:PORT] (default AWS's for the region)\n"
           "  --s3-addressing STYLE  virtual (bucket in the host name, default) or path\n"
           "  --max-connections N    connections held at once (default 4096)\n"
           "  --max-per-address N    connections held at once from one address (default 256)\n"
           "  --idle-timeout SECS    drop a connection silent this long (default 10)\n"
           "  --allow-default-key    accept the built-in development key when none is set\n";
}

std::variant<ServerConfig, std::string> parseServerArguments(
    const std::vector<std::string>& args,
    const std::function<std::optional<std::string>(const char*)>& environment) {
    ServerConfig config;
    S3Location s3;
    if (auto key = environment(kAccessKeyVariable)) config.accessKey = *key;
    if (auto secret = environment(kSigningSecretVariable)) config.signingSecret = *secret;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") return serverUsage();
        if (option == "--allow-default-key") {
            config.allowDefaultKey = true;
            continue;
        }
        if (i + 1 >= args.size()) return "missing value after " + option + "\n" + serverUsage();
        const std::string& value = args[++i];
        if (option == "--root") {
            config.contentRoot = value;
        } else if (option == "--host") {
            config.host = value;
        } else if (option == "--port") {
            const auto port = parseInteger(value, 0, 65535);
            if (!port) return "--port takes a number from 0 to 65535";
            config.port = static_cast<int>(*port);
        } else if (option == "--sign-path") {
            if (!value.starts_with("/")) return "--sign-path must start with '/'";
            config.signPath = value;
        } else if (option == "--app") {
            config.appId = value;
        } else if (option == "--key") {
            config.accessKey = value;
        } else if (option == "--secret") {
            config.signingSecret = value;
        } else if (option == "--link-lifetime") {
            const auto seconds = parseInteger(value, 1, 7 * 24 * 3600);
            if (!seconds) return "--link-lifetime takes a number of seconds from 1 to 604800";
            config.linkLifetime = std::chrono::seconds(*seconds);
        } else if (option == "--threads") {
            const auto threads = parseInteger(value, 1, 1024);
            if (!threads) return "--threads takes a number from 1 to 1024";
            config.threads = static_cast<int>(*threads);
        } else if (option == "--public-url") {
            config.publicUrl = value;
        } else if (option == "--s3-bucket") {
            if (value.empty()) return "--s3-bucket takes a bucket name";
            s3.bucket = value;
        } else if (option == "--s3-region") {
            if (value.empty()) return "--s3-region takes a region name";
            s3.region = value;
        } else if (option == "--s3-endpoint") {
            if (!isEndpoint(value)) return "--s3-endpoint takes http://HOST[:PORT] or https://HOST[:PORT]";
            s3.endpoint = value;
        } else if (option == "--s3-addressing") {
            if (value != "path" && value != "virtual") return "--s3-addressing takes path or virtual";
            s3.pathStyle = value == "path";
        } else if (option == "--max-connections") {
            const auto count = parseInteger(value, 1, 1000000);
            if (!count) return "--max-connections takes a number from 1 to 1000000";
            config.maxConnections = static_cast<int>(*count);
        } else if (option == "--max-per-address") {
            const auto count = parseInteger(value, 1, 1000000);
            if (!count) return "--max-per-address takes a number from 1 to 1000000";
            config.maxConnectionsPerAddress = static_cast<int>(*count);
        } else if (option == "--idle-timeout") {
            const auto seconds = parseInteger(value, 1, 3600);
            if (!seconds) return "--idle-timeout takes a number of seconds from 1 to 3600";
            config.idleTimeout = std::chrono::seconds(*seconds);
        } else {
            return "unknown option " + option + "\n" + serverUsage();
        }
    }
    if (config.contentRoot.empty()) return "--root is required\n" + serverUsage();
    if (config.accessKey.empty()) return "the access key must not be empty";
    if (!s3.bucket.empty()) {
        auto credentials = s3CredentialsFromEnvironment(environment);
        if (!credentials) return credentials.error().message;
        config.s3 = std::move(s3);
        config.s3Credentials = std::move(credentials).value();
    }
    return config;
}

}  // namespace brindle::content_server
