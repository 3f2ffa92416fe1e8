// What is asked of the web client and what it answers.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/web_result.hpp"

namespace brindle::web {

using RequestId = std::uint64_t;  // 0 is never a valid id

enum class WebMethod { Get, Post };

struct WebRequest {
    WebMethod method = WebMethod::Get;
    std::string url{};
    // POST only: sent form-encoded ("application/x-www-form-urlencoded"), in this order.
    std::vector<std::pair<std::string, std::string>> form{};
    // The whole request must finish within this; zero means no limit.
    std::chrono::milliseconds timeLimit{0};
    // False refuses "file:" and "jar:file:" URLs, for addresses that come from a server.
    bool allowLocalFiles = true;
};

enum class ConnectionProblem {
    None,
    CouldNotResolve,  // no such host, or no network to ask
    CouldNotConnect,  // host unreachable or refusing
    TimedOut,         // the time limit passed
    TlsFailure,       // the certificate or TLS handshake failed verification
    ConnectionLost,   // the connection broke during the exchange
    TooManyRedirects,
    InvalidUrl,    // malformed, of a scheme that is not allowed, or a local URL that is not allowed
    FileNotFound,  // a local file or archive entry that does not exist
    Aborted,       // cancelled by the caller
};

std::string_view connectionProblemName(ConnectionProblem problem);

struct WebResponse {
    WebResultKind result = WebResultKind::ConnectionError;  // ConnectionError: `connection` says why
    ConnectionProblem connection = ConnectionProblem::None;
    long status = 0;  // HTTP status; 200 for a local file that was read
    std::vector<std::uint8_t> body{};
    std::string error{};  // empty on success; otherwise a line for the log

    bool ok() const { return result == WebResultKind::Success; }
    std::string text() const { return std::string(body.begin(), body.end()); }
};

struct WebProgress {
    std::uint64_t received = 0;
    std::uint64_t expected = 0;  // 0 while the size is unknown
    bool finished = false;

    // 0 to 1, as the download progress bars show it; 1 once finished.
    float fraction() const {
        if (finished) return 1.0f;
        if (expected == 0) return 0.0f;
        return static_cast<float>(static_cast<double>(received) / static_cast<double>(expected));
    }
};

}  // namespace brindle::web
