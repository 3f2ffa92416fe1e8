// Plain-socket HTTP for the server tests: what a client library would hide (several requests in
// one write, sockets that never send a byte, the exact status and headers of each answer).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace brindle::content_server::testing {

struct RawAnswer {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// A connected TCP socket to 127.0.0.1:port, closed when it goes out of scope.
class RawSocket {
  public:
    explicit RawSocket(int port);
    ~RawSocket();
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(const std::string& bytes);
    // Everything the server sends until it closes the connection (or 10 s pass in silence).
    std::string readToEnd();
    // Whether the last readToEnd() ended because the server closed the connection.
    bool closedByServer() const { return closedByServer_; }

  private:
    int fd_ = -1;
    bool closedByServer_ = false;
};

// The answers in `stream`, in order; a HEAD-less parse that relies on Content-Length.
std::vector<RawAnswer> parseAnswers(const std::string& stream);

// Sends `request` on a new connection and returns the answers up to the server's close.
std::vector<RawAnswer> exchange(int port, const std::string& request);

}  // namespace brindle::content_server::testing
