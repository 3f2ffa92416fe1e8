// brindle-content-server: the signed-URL service and the content store in one HTTP server.
//
//   POST <signPath>          the signed-URL service (signing_service.hpp)
//   GET  /store/<path>?expires=E&signature=S
//                            the file at <path> under the content root, streamed, when S is the
//                            link's signature (url_signer.hpp) and E has not passed; else 403
//
// Use: ContentServer server(config); if (Status<> started = server.start(); !started) fail(started.error());
//      ... server.port(), server.baseUrl() ...; server.stop() (or let it go out of scope).
// Requests are served by a pool of `config.threads` threads. One line per request goes to
// stderr: time, client address, method, path (without the query, which holds the signature),
// status and a short note; form bodies (which hold the key) are never logged.
#pragma once

#include <memory>
#include <string>

#include "base/result.hpp"
#include "content_server/server_config.hpp"

namespace brindle::content_server {

class ContentServer {
  public:
    explicit ContentServer(ServerConfig config);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds and starts serving on a thread of its own; an error when it cannot.
    Status<> start();
    void stop();

    int port() const { return port_; }
    // Where links point: the public URL if configured, else http://host:port.
    std::string baseUrl() const;
    // The signing secret in use (generated at start when none was configured).
    const std::string& signingSecret() const { return config_.signingSecret; }

  private:
    struct State;
    ServerConfig config_;
    std::unique_ptr<State> state_;
    int port_ = 0;
};

}  // namespace brindle::content_server
