// Settings of brindle-content-server and their command line.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content_server/s3_presigner.hpp"

namespace brindle::content_server {

struct ServerConfig {
    std::string host = "127.0.0.1";
    int port = 8787;  // the port the app asks by default; 0 picks a free port
    std::filesystem::path contentRoot{};
    std::string signPath = "/api/v2/getFileSignedUrl";
    // What a client must send as "app" and "key". The key is a deployment secret: pass it with
    // --key or BRINDLE_ACCESS_KEY; the default matches the app's default setting for development.
    std::string appId = "BrindleAR";
    std::string accessKey = "_Rb3mQw7TzLx2VnHc9PdKs4YgFj6WuNae";
    // HMAC key of the download links; a random one is made at start when empty.
    std::string signingSecret{};
    std::chrono::seconds linkLifetime{300};
    int threads = 16;
    // The scheme, host and port that links are built on; empty means http://host:port.
    std::string publicUrl{};
    std::size_t maxFormBytes = 16 * 1024;
    // When set, the signing service answers with presigned links to this object store (whose
    // keys are the content paths) instead of links to this server's /store/.
    std::optional<S3Location> s3{};
    S3Credentials s3Credentials{};
    // Without a configured key the server refuses to start, unless this asks for the built-in
    // development key above (--allow-default-key).
    bool allowDefaultKey = false;
    // Connections held at once, in total and from one source address; a connection that sends
    // nothing for `idleTimeout` (while its request arrives, or between keep-alive requests) is
    // dropped. Held connections cost a socket and a little memory, never a thread.
    int maxConnections = 4096;
    int maxConnectionsPerAddress = 256;
    std::chrono::seconds idleTimeout{10};
    // Receives the one line per request (request_log.hpp), from the server's threads; empty means
    // standard error.
    std::function<void(std::string_view)> requestLog{};
};

inline constexpr const char* kAccessKeyVariable = "BRINDLE_ACCESS_KEY";
inline constexpr const char* kSigningSecretVariable = "BRINDLE_SIGNING_SECRET";

using Environment = std::function<std::optional<std::string>(const char*)>;

// Reads the command line (`brindle-content-server --help` lists it) over the defaults and the
// environment (`environment` looks up a variable). Returns the config, or the exit code when the
// run ends here: 0 after --help or --version (written to `out`), 2 after a wrong command line
// (one line on `err`).
std::variant<ServerConfig, int> readServerCommandLine(const std::vector<std::string>& args,
                                                      const Environment& environment, std::ostream& out,
                                                      std::ostream& err);

// The same, with what would have been written: the config, or the help, version or error text.
std::variant<ServerConfig, std::string> parseServerArguments(const std::vector<std::string>& args,
                                                             const Environment& environment);

}  // namespace brindle::content_server
