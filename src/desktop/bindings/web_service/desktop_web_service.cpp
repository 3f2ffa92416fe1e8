/*
 * Runs the engine's web operations on an HTTP client that is polled in the Events phase. begin()
 * submits a request and files its operation under the client's id; pollClient() reports progress,
 * cancels downloads over the cap, and then finishes the operations whose answers have arrived. A
 * cancelled operation stays in the map until the client hands back its answer.
 */
#include "desktop/bindings/web_service/desktop_web_service.hpp"

#include <string>

namespace brindle {

namespace {

web::WebRequest toClientRequest(const WebRequest& request) {
    return {.method = request.method == WebMethod::Post ? web::WebMethod::Post : web::WebMethod::Get,
            .url = request.url,
            .form = request.form,
            .timeLimit = request.timeLimit,
            .allowLocalFiles = request.allowLocalFiles};
}

// The client's texts start with the full URL; a signed link's query must not reach a log.
std::string withoutQueries(std::string text, const std::string& url) {
    const std::string shown = urlForLog(url);
    if (shown.size() == url.size()) return text;
    // The search resumes behind the inserted text, so a replacement is not scanned again.
    for (auto at = text.find(url); at != std::string::npos; at = text.find(url, at + shown.size()))
        text.replace(at, url.size(), shown);
    return text;
}

WebResponse toResponse(web::WebResponse answer, const std::string& url) {
    return {.result = answer.result,
            .responseCode = answer.status,
            .bytes = std::move(answer.body),
            .error = withoutQueries(std::move(answer.error), url)};
}

}  // namespace

DesktopWebService::DesktopWebService(Engine& engine, web::WebClientSettings settings)
    : client_(std::move(settings)), hook_(engine.addHook(FramePhase::Events, [this] { pollClient(); })) {}

void DesktopWebService::begin(const std::shared_ptr<WebOperation::State>& operation) {
    const web::RequestId id = client_.submit(toClientRequest(operation->request));
    running_.emplace(id, Running{operation});
}

void DesktopWebService::pollClient() {
    for (auto& [id, running] : running_) {
        auto progress = client_.progress(id);
        // An operation over the cap is neither reported nor cancelled again; it only waits for its
        // answer.
        if (!progress || running.overCap) continue;
        reportProgress(*running.operation, progress->received, progress->expected);
        // The announced size counts as well, so an oversized download can stop before its bytes
        // arrive. Exactly the cap is still allowed.
        if (progress->received > maxDownloadBytes() || progress->expected > maxDownloadBytes()) {
            running.overCap = true;
            client_.cancel(id);
        }
    }
    for (auto& [id, answer] : client_.poll()) {
        auto it = running_.find(id);
        if (it == running_.end()) continue;
        // Taken out of the map before finish() runs, so no iterator into running_ is in use by
        // then. The local copy keeps the operation alive, and with it the url referred to below.
        Running running = std::move(it->second);
        running_.erase(it);
        const std::string& url = running.operation->request.url;
        WebResponse response = toResponse(std::move(answer), url);
        if (running.overCap) {
            // Replaces even a successful answer that completed before the cancel took hold: the
            // body is dropped and only the status code is kept.
            response = {.result = WebResultKind::DataProcessingError,
                        .responseCode = response.responseCode,
                        .error = "the answer from " + urlForLog(url) + " is over the download cap of " +
                                 std::to_string(maxDownloadBytes()) + " bytes"};
        }
        finish(*running.operation, std::move(response));
    }
}

}  // namespace brindle
