/*
 * Carries a web request from send() to its answer, leaving the transfer to a backend's begin().
 * send() puts the request in a shared State that the caller's WebOperation reads; the backend
 * reports progress into it and ends with finish(), which applies the size cap, decodes a texture
 * if asked, completes the State and runs the continuations. No lock guards these steps, so the
 * backend has to make both calls on the main thread.
 */
#include "platform/web.hpp"

#include "platform/engine.hpp"
#include "platform/image_codec.hpp"
#include "platform/texture.hpp"

namespace brindle {

namespace {
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool mayStandInUri(unsigned char c) {
    constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

// What a fresh engine has: a device without a network, answered at once.
class OfflineWebService final : public WebService {
  protected:
    void begin(const std::shared_ptr<WebOperation::State>& operation) override {
        WebResponse response;
        // Only the text is set, because a new WebResponse already has ConnectionError as its
        // result.
        response.error = "no web service is installed: " + urlForLog(operation->request.url);
        finish(*operation, std::move(response));
    }
};

// The file name without folders, query or extension, as a downloaded texture's name.
std::string textureNameFromUrl(std::string_view url) {
    // The query goes first, since it may hold slashes or dots of its own: "a/pic.v2.png?s=1/2"
    // gives "pic.v2". A name without a dot is kept whole.
    url = url.substr(0, url.find_first_of("?#"));
    const auto slash = url.rfind('/');
    if (slash != std::string_view::npos) url.remove_prefix(slash + 1);
    return std::string(url.substr(0, url.rfind('.')));
}

void decodeTexture(ImageCodec* codec, const std::string& url, WebResponse& response) {
    const std::string shown = urlForLog(url);
    if (!codec) {
        response.result = WebResultKind::DataProcessingError;
        response.error = "no image codec to decode the texture from " + shown;
        return;
    }
    Result<Image> image = codec->decode(response.bytes, ImageBudget::texture());
    auto texture = makeAsset<Texture2D>(0, 0);
    texture->setName(textureNameFromUrl(url));
    // The texture is attached to the response only after both steps succeed, so a failed decode
    // leaves response.texture null.
    if (!image || !texture->loadImage(image.value())) {
        response.result = WebResultKind::DataProcessingError;
        response.error = "the texture from " + shown +
                         " does not decode: " + (image ? "malformed picture" : image.error().message);
        return;
    }
    response.texture = std::move(texture);
}

}  // namespace

std::string urlForLog(std::string_view url) {
    return std::string(url.substr(0, url.find_first_of("?#")));
}

// The engine knows no backend, so this is a small copy of the web backend's rule rather than a
// link to it; both follow RFC 3986.
std::string escapeUriText(std::string_view uri) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(uri.size());
    for (size_t i = 0; i < uri.size(); ++i) {
        // Unsigned, because a byte above 0x7F could be negative as a plain char and c >> 4 would
        // then index outside kHex.
        const auto c = static_cast<unsigned char>(uri[i]);
        // A '%' stays only in front of two hex digits: "50%" becomes "50%25", and a second pass
        // sees that %25 as an escape and keeps it.
        const bool startsEscape =
            c == '%' && i + 2 < uri.size() && isHexDigit(uri[i + 1]) && isHexDigit(uri[i + 2]);
        if (mayStandInUri(c) || startsEscape) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0f]);
        }
    }
    return out;
}

float WebOperation::downloadProgress() const {
    if (!state_) return 0.0f;
    // Tested before the unknown size, so a finished operation shows 1 even if no size was ever
    // reported.
    if (state_->ready()) return 1.0f;
    if (state_->expected == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(state_->received) / static_cast<double>(state_->expected));
}

void WebOperation::onDone(std::function<void(const WebResponse&)> continuation) const {
    if (!state_ || !continuation) return;
    // On a finished operation the continuation runs inside this call; otherwise it waits in the
    // State, in the order added, for finish().
    if (state_->ready())
        continuation(state_->value());
    else
        state_->continuations.push_back(std::move(continuation));
}

WebOperation WebService::send(WebRequest request) {
    auto state = std::make_shared<WebOperation::State>();
    state->request = std::move(request);
    // The backend may finish in here, as the offline service does, so the returned operation can
    // already be done.
    begin(state);
    return WebOperation(std::move(state));
}

WebOperation WebService::get(std::string url, std::chrono::milliseconds timeLimit) {
    return send({.method = WebMethod::Get, .url = std::move(url), .timeLimit = timeLimit});
}

WebOperation WebService::post(std::string url, WebForm form, std::chrono::milliseconds timeLimit) {
    return send(
        {.method = WebMethod::Post, .url = std::move(url), .form = std::move(form), .timeLimit = timeLimit});
}

WebOperation WebService::getTexture(std::string url, std::chrono::milliseconds timeLimit) {
    return send(
        {.method = WebMethod::Get, .url = std::move(url), .timeLimit = timeLimit, .decodeTexture = true});
}

void WebService::reportProgress(WebOperation::State& operation, std::uint64_t received,
                                std::uint64_t expected) {
    operation.received = received;
    operation.expected = expected;
}

void WebService::finish(WebOperation::State& operation, WebResponse response) {
    if (operation.ready()) return;
    // Checked before decoding: the changed result keeps an oversized body from reaching the codec.
    // A body of exactly the cap passes.
    if (response.bytes.size() > maxDownloadBytes_) {
        response.result = WebResultKind::DataProcessingError;
        response.error = "the answer from " + urlForLog(operation.request.url) + " (" +
                         std::to_string(response.bytes.size()) + " bytes) is over the download cap of " +
                         std::to_string(maxDownloadBytes_) + " bytes";
        response.bytes.clear();
    }
    if (operation.request.decodeTexture && response.result == WebResultKind::Success)
        decodeTexture(codec_, operation.request.url, response);
    // Read before the response is moved away; a body refused by the cap has been cleared and
    // counts as 0.
    operation.received = response.bytes.size();
    // Completing comes before the continuations, so one that calls onDone() on this operation
    // finds it ready and runs at once instead of being queued after the list was taken.
    operation.complete(std::move(response));
    // A continuation may start further requests; it must not see itself again.
    auto continuations = std::move(operation.continuations);
    operation.continuations.clear();
    for (auto& continuation : continuations) continuation(operation.value());
}

WebService& WebService::current() {
    return Engine::current().services().web();
}

std::unique_ptr<WebService> makeOfflineWebService() {
    return std::make_unique<OfflineWebService>();
}

}  // namespace brindle
