// One HTTP exchange on a libcurl easy handle: set up from a `WebRequest`, fed by the multi
// handle of the client's worker thread, and turned into a `WebResponse` when libcurl is done.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "web_request.hpp"

namespace brindle::web {

struct WebClientSettings;

// Counters the worker writes and the main thread reads while the transfer runs.
struct ProgressCounters {
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};
    std::atomic<bool> finished{false};
};

class CurlTransfer {
  public:
    CurlTransfer(RequestId id, const WebRequest& request, const WebClientSettings& settings,
                 std::shared_ptr<ProgressCounters> progress);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    RequestId id() const { return id_; }
    CURL* handle() const { return handle_; }
    const std::string& url() const { return url_; }
    // Nothing when the handle could be set up, else the response that ends the request at once.
    const std::optional<WebResponse>& setupFailure() const { return setupFailure_; }
    WebResponse finish(CURLcode code);

  private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
                          curl_off_t);

    RequestId id_;
    CURL* handle_ = nullptr;
    std::uint64_t maxBytes_;
    std::string url_;
    std::vector<std::uint8_t> body_;
    bool overCap_ = false;
    char errorText_[CURL_ERROR_SIZE] = {};
    std::optional<WebResponse> setupFailure_;
    std::shared_ptr<ProgressCounters> progress_;
};

}  // namespace brindle::web
