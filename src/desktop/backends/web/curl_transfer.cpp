/*
 * Runs one HTTP request on a libcurl easy handle and turns its outcome into a WebResponse. The
 * constructor sets every option and registers the object with the handle; while the transfer runs,
 * libcurl calls back to collect the body and update the shared progress counters. Once it has
 * ended, finish() combines the result code, the HTTP status and the collected body.
 */
#include "curl_transfer.hpp"

#include "uri_escape.hpp"
#include "web_client.hpp"

namespace brindle::web {
namespace {

struct ErrorClass {
    WebResultKind result;
    ConnectionProblem problem;
};

// Failures to accept or decode the body count as data processing errors; codes not listed, such as
// a broken connection, fall to the default.
ErrorClass classify(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return {WebResultKind::ConnectionError, ConnectionProblem::CouldNotResolve};
        case CURLE_COULDNT_CONNECT:
            return {WebResultKind::ConnectionError, ConnectionProblem::CouldNotConnect};
        case CURLE_OPERATION_TIMEDOUT:
            return {WebResultKind::ConnectionError, ConnectionProblem::TimedOut};
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return {WebResultKind::ConnectionError, ConnectionProblem::TlsFailure};
        case CURLE_TOO_MANY_REDIRECTS:
            return {WebResultKind::ConnectionError, ConnectionProblem::TooManyRedirects};
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return {WebResultKind::ConnectionError, ConnectionProblem::InvalidUrl};
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_WRITE_ERROR:
            return {WebResultKind::DataProcessingError, ConnectionProblem::None};
        default:
            return {WebResultKind::ConnectionError, ConnectionProblem::ConnectionLost};
    }
}

}  // namespace

// The handle keeps pointers to this object and its error buffer, so the object must stay at the
// same address until the handle is cleaned up.
CurlTransfer::CurlTransfer(RequestId id, const WebRequest& request, const WebClientSettings& settings,
                           std::shared_ptr<ProgressCounters> progress)
    : id_(id),
      handle_(curl_easy_init()),
      maxBytes_(settings.maxDownloadBytes),
      url_(request.url),
      progress_(std::move(progress)) {
    if (handle_ == nullptr) {
        setupFailure_ = WebResponse{WebResultKind::ConnectionError,
                                    ConnectionProblem::ConnectionLost,
                                    0,
                                    {},
                                    "cannot create a transfer handle"};
        return;
    }
    CURL* h = handle_;
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own list, so a server cannot send the transfer on to another scheme
    // such as file.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, settings.maxRedirects);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes libcurl check that the certificate names the requested host.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caBundlePath.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, settings.caBundlePath.c_str());
    // Keeps libcurl from using signals for timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");  // every encoding libcurl can decode
    // Limits the whole transfer, not just connecting; libcurl takes 0 as no limit.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeLimit.count()));
    // Lets libcurl refuse a body whose announced size is too large; onBody() counts what really
    // arrives, which also covers unannounced sizes and decompressed data.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    // Progress is off by default, and onProgress() would not be called without this.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    // Lets code that has only the handle find its way back to this object.
    curl_easy_setopt(h, CURLOPT_PRIVATE, this);
    if (request.method == WebMethod::Post) {
        const std::string body = encodeForm(request.form);
        // The size must be set before the copy, since it tells libcurl how many bytes to take. The
        // copy is needed because `body` ends with this block.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
}

CurlTransfer::~CurlTransfer() {
    if (handle_ != nullptr) curl_easy_cleanup(handle_);
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    // Checked before storing, so the body never exceeds the cap. With a cap of 1000 and 900 bytes
    // held, 100 more are accepted and 101 stop the transfer.
    if (transfer->body_.size() + bytes > transfer->maxBytes_) {
        transfer->overCap_ = true;
        return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
    }
    transfer->body_.insert(transfer->body_.end(), data, data + bytes);
    // Relaxed order is enough for a plain number that no other data depends on.
    transfer->progress_->received.store(transfer->body_.size(), std::memory_order_relaxed);
    return bytes;
}

int CurlTransfer::onProgress(void* self, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    // The total is 0 while the size is unknown, so `expected` is left alone until there is a real
    // figure.
    if (downloadTotal > 0)
        transfer->progress_->expected.store(static_cast<std::uint64_t>(downloadTotal),
                                            std::memory_order_relaxed);
    // Any other value would abort the transfer.
    return 0;
}

// Moves the collected body out, so it is meant to be called once, after the transfer has ended.
WebResponse CurlTransfer::finish(CURLcode code) {
    WebResponse response;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &response.status);
    // Tested before the general errors: stopping in onBody() arrives as CURLE_WRITE_ERROR, whose
    // text would not mention the cap.
    if (overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
        response.result = WebResultKind::DataProcessingError;
        response.error =
            url_ + ": body is larger than the download cap of " + std::to_string(maxBytes_) + " bytes";
        return response;
    }
    if (code != CURLE_OK) {
        const ErrorClass kind = classify(code);
        response.result = kind.result;
        response.connection = kind.problem;
        // The error buffer has the more specific text but can be empty, in which case the code's
        // general description is used.
        response.error = url_ + ": " + (errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(code));
        return response;
    }
    response.body = std::move(body_);
    // To libcurl a 404 is a completed transfer, so the status is checked here; the body is kept,
    // as it may explain the error.
    if (response.status >= 400) {
        response.result = WebResultKind::ProtocolError;
        response.error = url_ + ": HTTP status " + std::to_string(response.status);
    } else {
        response.result = WebResultKind::Success;
    }
    return response;
}

}  // namespace brindle::web
