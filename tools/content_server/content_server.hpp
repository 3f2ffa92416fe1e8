// brindle-content-server: the signed-URL service and the content store in one HTTP server.
//
//   POST <signPath>          the signed-URL service (signing_service.hpp)
//   GET  /store/<path>?expires=E&signature=S
//                            the file at <path> under the content root, streamed, when S is the
//                            link's signature (url_signer.hpp) and E has not passed; else 403.
//                            A single byte range is answered 206 (http_range.hpp), one the file
//                            cannot satisfy 416.
//
// Use: ContentServer server(config); if (Status<> started = server.start(); !started) fail(started.error());
//      ... server.port(), server.baseUrl() ...; server.stop() (or let it go out of scope).
// The HTTP layer is libmicrohttpd on `config.threads` epoll threads: a connection waiting for a
// slow or idle client holds a socket, not a thread, and is dropped after `config.idleTimeout`;
// connections are limited in total and per client address; keep-alive and pipelined requests are
// answered in order. The form of the signing request is read up to `config.maxFormBytes` (413
// above) and the key and app are taken from it only (400 when the query carries them). start()
// refuses the built-in development key unless `config.allowDefaultKey` is set.
// One line per request goes to `config.requestLog` (standard error by default; request_log.hpp):
// time, client address, method, path (without the query, which holds the signature), status and a
// short note; form bodies (which hold the key) are never logged.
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
