// The HTTP client behind the engine's web requests: GET and form-encoded POST with a time limit,
// local "file:" and "jar:file:" URLs, a download size cap, progress while running, and answers
// classified as the engine expects (success, connection error and which, HTTP error status, data
// processing error). TLS peers and host names are always verified.
//
// Use from one thread (the main thread):
//   WebClient client;                                  // starts the worker thread
//   RequestId id = client.submit({.method = WebMethod::Post, .url = u, .form = f,
//                                 .timeLimit = std::chrono::seconds(10)});
//   client.progress(id)->fraction();                   // any time until the answer is taken
//   for (auto& [id, response] : client.poll()) ...     // once per frame: finished answers
//   client.cancel(id);                                 // its answer comes back as Aborted
// Transfers run on a libcurl multi handle on the worker thread; `poll` never blocks. Destroying
// the client aborts what is still running and drops the answers.
//
// Not here: cookies, uploads other than forms, caching, retries (the callers decide those).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "web_request.hpp"

namespace brindle::web {

struct WebClientSettings {
    // Bodies larger than this are refused as a data processing error; raise it for big content.
    std::uint64_t maxDownloadBytes = 64ull << 20;
    std::string userAgent = "Brindle/0.1";
    // A CA bundle file to trust instead of the system's; empty uses the system store.
    std::string caBundlePath{};
    long maxRedirects = 5;
};

class WebClient {
  public:
    explicit WebClient(WebClientSettings settings = {});
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    RequestId submit(WebRequest request);
    // Nothing for an unknown id or one whose answer was already taken by `poll`.
    std::optional<WebProgress> progress(RequestId id) const;
    void cancel(RequestId id);
    std::vector<std::pair<RequestId, WebResponse>> poll();

  private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace brindle::web
