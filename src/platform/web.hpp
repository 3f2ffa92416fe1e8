// Web requests: HTTP GET and form-encoded POST, local "file://" and "jar:file://" URLs, and
// texture downloads, as a service routines await.
//
//   WebOperation www = WebService::current().post(url, {{"app", "BrindleAR"}}, std::chrono::seconds(10));
//   WebResponse answer = co_await www;                 // resumes in a frame after the answer
//   if (answer.result == WebResultKind::ConnectionError) ...
//   www.downloadProgress();                             // 0 to 1, any time (the story player reads it)
//
// Order of things: send() hands the request to the backend and returns at once; the backend
// runs it off the main thread and completes the operation on the main thread (the desktop one in
// the frame's Events phase), so routines waiting on it resume in that frame's routine step.
// Completion applies, for every backend alike, the download size cap (a larger body is a data
// processing error) and, for texture downloads, decoding through the ImageCodec (a picture that
// does not decode is a data processing error too). Continuations added with onDone() run right
// after completion, before any routine resumes.
//
// What is installed: the web slot of the current engine's Services, which current() reads (the
// desktop's curl service, or the routed fake of platform/testing); a fresh engine has the offline
// service, which fails every request at once as a connection error.
//
// Not here: retries (callers decide), cookies, uploads other than forms, caching.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/web_result.hpp"
#include "platform/routine.hpp"

namespace brindle {

class ImageCodec;
class Texture2D;

enum class WebMethod { Get, Post };

using WebForm = std::vector<std::pair<std::string, std::string>>;

struct WebRequest {
    WebMethod method = WebMethod::Get;
    std::string url{};
    WebForm form{};  // Post only: sent form-encoded ("application/x-www-form-urlencoded"), in order
    std::chrono::milliseconds timeLimit{0};  // the whole exchange; zero means no limit
    // False refuses "file:" and "jar:file:" URLs, for addresses that came from a server.
    bool allowLocalFiles = true;
    bool decodeTexture = false;  // set by getTexture()
};

// The URL without its query and fragment, for log lines and error texts: signed download links
// carry their signature in the query, and that is a credential until it expires.
std::string urlForLog(std::string_view url);

// Percent-encodes the bytes that may not stand in a URI and keeps its delimiters and existing
// %XX escapes, so escaping twice changes nothing: "file://" + a path with spaces becomes a URL.
std::string escapeUriText(std::string_view uri);

struct WebResponse {
    WebResultKind result = WebResultKind::ConnectionError;
    long responseCode = 0;  // HTTP status; 200 for a local file that was read
    std::vector<std::uint8_t> bytes{};
    std::string error{};                   // empty on success; otherwise a line for the log
    std::shared_ptr<Texture2D> texture{};  // texture downloads that succeeded

    bool isSuccess() const { return result == WebResultKind::Success; }
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

// A request on its way: awaitable, and readable for progress while it runs. Copies share it.
class WebOperation {
  public:
    // What backends and the service share; callers use the accessors below.
    struct State : AsyncState<WebResponse> {
        WebRequest request;
        std::uint64_t received = 0;
        std::uint64_t expected = 0;  // 0 while the size is unknown
        std::vector<std::function<void(const WebResponse&)>> continuations;
    };

    WebOperation() = default;  // no request: valid() is false
    explicit WebOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool valid() const { return state_ != nullptr; }
    bool isDone() const { return state_ && state_->ready(); }
    const WebRequest& request() const { return state_->request; }
    // Meaningful once isDone().
    const WebResponse& response() const { return state_->value(); }
    // 0 to 1 as a progress bar shows it: 0 while the size is unknown, 1 once done.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const { return state_ ? state_->received : 0; }

    // Runs `continuation` on the main thread once the answer is in (at once when it already is).
    void onDone(std::function<void(const WebResponse&)> continuation) const;

    Async<WebResponse> async() const { return Async<WebResponse>(state_); }

    // Yields a copy of the answer, so that awaiting a temporary operation is safe.
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->ready(); }
        void await_suspend(Routine::Handle h) const {
            detail::suspendOn(h, {WaitCondition::Kind::Async, 0, 0, state});
        }
        WebResponse await_resume() const { return state->value(); }
    };
    Awaiter operator co_await() const noexcept { return {state_}; }

  private:
    std::shared_ptr<State> state_;
};

class WebService {
  public:
    static constexpr std::uint64_t kDefaultMaxDownloadBytes = 64ull << 20;

    virtual ~WebService() = default;

    WebOperation send(WebRequest request);
    WebOperation get(std::string url, std::chrono::milliseconds timeLimit = {});
    WebOperation post(std::string url, WebForm form, std::chrono::milliseconds timeLimit = {});
    // A GET whose body is decoded into response().texture.
    WebOperation getTexture(std::string url, std::chrono::milliseconds timeLimit = {});

    // Answers with a larger body are refused as a data processing error.
    void setMaxDownloadBytes(std::uint64_t bytes) { maxDownloadBytes_ = bytes; }
    std::uint64_t maxDownloadBytes() const { return maxDownloadBytes_; }
    // The codec texture downloads decode with; it must outlive the service (null: none).
    void setImageCodec(ImageCodec* codec) { codec_ = codec; }

    // The current engine's service (Services::web()).
    static WebService& current();

  protected:
    // Starts the transfer. The backend reports progress with reportProgress() and ends it with
    // finish(), both on the main thread; it may finish before returning.
    virtual void begin(const std::shared_ptr<WebOperation::State>& operation) = 0;

    static void reportProgress(WebOperation::State& operation, std::uint64_t received,
                               std::uint64_t expected);
    // Applies the cap and the texture decoding, completes the operation and runs its continuations.
    // A second finish of the same operation is ignored.
    void finish(WebOperation::State& operation, WebResponse response);

  private:
    std::uint64_t maxDownloadBytes_ = kDefaultMaxDownloadBytes;
    ImageCodec* codec_ = nullptr;
};

// The default of a fresh engine: a device without a network, every request answered at once as a
// connection error.
std::unique_ptr<WebService> makeOfflineWebService();

}  // namespace brindle
