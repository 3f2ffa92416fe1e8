/*
 * Builds the server's settings in layers: defaults first, then the environment, then the command
 * line, each overwriting the one before. serverCommandLine describes the options as readers that
 * write straight into the caller's ServerConfig and S3Location, so both must outlive the
 * description. readServerCommandLine then makes the checks that no single option can make, and
 * fetches S3 credentials when a bucket is named. parseServerArguments takes the same route with
 * string streams for the output.
 */
#include "content_server/server_config.hpp"

#include <sstream>

#include "base/command_line/command_line.hpp"

namespace brindle::content_server {
namespace {

// The returned reader keeps a reference to `target` and writes it after a successful read, so a
// refused value leaves the earlier setting in place.
cli::ValueReader secondsIn(long long low, long long high, std::chrono::seconds& target) {
    return [low, high, &target](const std::string& text) -> Status<> {
        // The number passes through an int, so `high` must fit in one; the largest used here, 7 *
        // 24 * 3600 = 604800, does.
        int seconds = 0;
        // The integer reader's own error is replaced by one that names the unit, such as "takes a
        // number of seconds from 1 to 3600".
        if (Status<> read = cli::integerIn(low, high, seconds)(text); !read)
            return Error{"takes a number of seconds from " + std::to_string(low) + " to " +
                         std::to_string(high)};
        target = std::chrono::seconds(seconds);
        return {};
    };
}

// `what` is kept as a pointer, so pass text that outlives the reader, as a string literal does.
// Refusing empty text matters most for the bucket, where empty means that no object store is used.
cli::ValueReader nonEmpty(const char* what, std::string& target) {
    return [what, &target](const std::string& text) -> Status<> {
        if (text.empty()) return Error{std::string("takes ") + what};
        target = text;
        return {};
    };
}

cli::CommandLine serverCommandLine(ServerConfig& config, S3Location& s3) {
    using cli::value;
    // A second, untouched config feeds the help text, which therefore shows the built-in defaults
    // even when `config` already holds values from the environment.
    const ServerConfig defaults;
    return {
        .program = "brindle-content-server",
        .usage = {"--root DIR [options]"},
        .about = "Serves the language packs and stories under DIR through short-lived signed links.",
        .options =
            {
                value("--root", "DIR", "folder whose files are handed out (required)",
                      [&config](const std::string& v) -> Status<> {
                          // Empty text is accepted here, because the check after parsing refuses
                          // an empty root and a missing option alike.
                          config.contentRoot = v;
                          return {};
                      }),
                value("--host", "ADDRESS", "address to listen on (default " + defaults.host + ")",
                      nonEmpty("an address", config.host)),
                value("--port", "N",
                      "port, 0 picks a free one and prints it (default " + std::to_string(defaults.port) +
                          ", the app's)",
                      cli::integerIn(0, 65535, config.port)),
                value("--sign-path", "PATH",
                      "path of the signed-URL service (default " + defaults.signPath + ")",
                      [&config](const std::string& v) -> Status<> {
                          // Empty text fails this test too.
                          if (!v.starts_with("/")) return Error{"takes a path that starts with '/'"};
                          config.signPath = v;
                          return {};
                      }),
                value("--app", "ID", "application identifier clients send (default " + defaults.appId + ")",
                      cli::into(config.appId)),
                value("--key", "KEY", std::string("access key clients send (or ") + kAccessKeyVariable + ")",
                      nonEmpty("a key", config.accessKey)),
                value("--secret", "TEXT",
                      std::string("HMAC key of download links (or ") + kSigningSecretVariable +
                          "; random if unset)",
                      cli::into(config.signingSecret)),
                value("--link-lifetime", "SECS", "how long a download link works (default 300)",
                      secondsIn(1, 7 * 24 * 3600, config.linkLifetime)),
                value("--threads", "N", "HTTP event-loop threads (default 16)",
                      cli::integerIn(1, 1024, config.threads)),
                value("--public-url", "URL", "base of the links handed out (default http://HOST:PORT)",
                      [&config](const std::string& v) -> Status<> {
                          if (!cli::isHttpUrl(v, true))
                              return Error{"takes http://HOST[:PORT][/PATH] or https://..."};
                          config.publicUrl = v;
                          return {};
                      }),
                value("--s3-bucket", "NAME",
                      "hand out S3 presigned links to this bucket instead (credentials from\n"
                      "AWS_ACCESS_KEY_ID, AWS_SECRET_ACCESS_KEY, AWS_SESSION_TOKEN)",
                      nonEmpty("a bucket name", s3.bucket)),
                value("--s3-region", "NAME", "the bucket's region (default us-east-1)",
                      nonEmpty("a region name", s3.region)),
                value("--s3-endpoint", "URL",
                      "the store, http(s)://HOST[:PORT] (default AWS's for the region)",
                      [&s3](const std::string& v) -> Status<> {
                          // S3Presigner takes what follows the scheme as the host, so a path in
                          // the endpoint would end up in the signed Host value.
                          if (!cli::isHttpUrl(v, false))
                              return Error{"takes http://HOST[:PORT] or https://HOST[:PORT]"};
                          s3.endpoint = v;
                          return {};
                      }),
                value("--s3-addressing", "STYLE", "virtual (bucket in the host name, default) or path",
                      [&s3](const std::string& v) -> Status<> {
                          // Without this test a misspelled style would silently select virtual
                          // addressing, since the assignment below compares with "path" alone.
                          if (v != "path" && v != "virtual") return Error{"takes path or virtual"};
                          s3.pathStyle = v == "path";
                          return {};
                      }),
                value("--max-connections", "N", "connections held at once (default 4096)",
                      cli::integerIn(1, 1000000, config.maxConnections)),
                value("--max-per-address", "N", "connections held at once from one address (default 256)",
                      cli::integerIn(1, 1000000, config.maxConnectionsPerAddress)),
                value("--idle-timeout", "SECS", "drop a connection silent this long (default 10)",
                      secondsIn(1, 3600, config.idleTimeout)),
                cli::flag("--allow-default-key", "accept the built-in development key when none is set",
                          config.allowDefaultKey),
            },
        .more = std::string("Without --key or ") + kAccessKeyVariable +
                " the server does not start, unless --allow-default-key lets it\n"
                "accept the development key the app sends by default.",
    };
}

}  // namespace

std::variant<ServerConfig, int> readServerCommandLine(const std::vector<std::string>& args,
                                                      const Environment& environment, std::ostream& out,
                                                      std::ostream& err) {
    ServerConfig config;
    S3Location s3;
    // The environment must be read before parsing, so that --key and --secret win over it. An
    // unset variable keeps the default, while one set to empty text replaces it.
    if (auto key = environment(kAccessKeyVariable)) config.accessKey = *key;
    if (auto secret = environment(kSigningSecretVariable)) config.signingSecret = *secret;
    const cli::CommandLine line = serverCommandLine(config, s3);
    const cli::Parsed parsed = cli::parse(line, args, out, err);
    // A run that ends in the parser returns before the checks below, so --help works without
    // --root.
    if (parsed.exitCode) return *parsed.exitCode;
    if (!parsed.operands.empty())
        return cli::usageError(line, "unexpected argument '" + parsed.operands[0] + "'", err);
    // The root is required even when links go to an object store.
    if (config.contentRoot.empty()) return cli::usageError(line, "--root DIR is required", err);
    // --key refuses empty text and the default is not empty, so an empty key at this point came
    // from the environment.
    if (config.accessKey.empty())
        return cli::usageError(
            line, std::string("the access key (") + kAccessKeyVariable + ") must not be empty", err);
    // The bucket name is the switch for S3. Without it the region, endpoint and addressing are
    // read but dropped, config.s3 stays unset and no credentials are asked for.
    if (!s3.bucket.empty()) {
        auto credentials = s3CredentialsFromEnvironment(environment);
        if (!credentials) return cli::usageError(line, credentials.error().message, err);
        // The readers in `line` still refer to `s3`, so nothing may be parsed with `line` after
        // this move.
        config.s3 = std::move(s3);
        config.s3Credentials = std::move(credentials).value();
    }
    return config;
}

std::variant<ServerConfig, std::string> parseServerArguments(const std::vector<std::string>& args,
                                                             const Environment& environment) {
    std::ostringstream out, err;
    auto read = readServerCommandLine(args, environment, out, err);
    if (auto* config = std::get_if<ServerConfig>(&read)) return std::move(*config);
    // Code 0 means help or version, whose text went to `out`; for other codes the message is in
    // `err`.
    return std::get<int>(read) == 0 ? out.str() : err.str();
}

}  // namespace brindle::content_server
