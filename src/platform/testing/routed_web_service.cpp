/*
 * Answers web requests from a table of routes without a network. Sending a request records it,
 * picks its route and computes the answer, which then waits in a pending list with a frame count.
 * A hook in the Events phase counts the entries down and finishes those that are due.
 */
#include "platform/testing/routed_web_service.hpp"

#include <algorithm>

namespace brindle::testing {

bool RoutedWebService::Route::matches(const std::string& url) const {
    if (!pattern_.empty() && pattern_.back() == '*')
        return url.compare(0, pattern_.size() - 1, pattern_, 0, pattern_.size() - 1) == 0;
    return url == pattern_;
}

WebResponse RoutedWebService::Route::answer(const WebRequest& request) {
    // Failed attempts count too: after failFirst(2), requests 1 and 2 get the failure and the
    // third reaches the handler.
    ++attempts_;
    if (attempts_ <= failFirst_) return failure_;
    return handler_(request);
}

RoutedWebService::RoutedWebService(Engine& engine)
    : hook_(engine.addHook(FramePhase::Events, [this] { deliverDue(); })) {}

RoutedWebService::Route& RoutedWebService::route(std::string pattern, Handler handler) {
    // Each route has its own allocation, so the reference returned here stays valid while the
    // table grows.
    routes_.push_back(std::make_unique<Route>(std::move(pattern), std::move(handler)));
    return *routes_.back();
}

RoutedWebService::Route& RoutedWebService::route(std::string pattern, WebResponse answer) {
    return route(std::move(pattern), [answer = std::move(answer)](const WebRequest&) { return answer; });
}

WebResponse RoutedWebService::ok(std::string body) {
    return ok(std::vector<std::uint8_t>(body.begin(), body.end()));
}

WebResponse RoutedWebService::ok(std::vector<std::uint8_t> bytes) {
    return {.result = WebResultKind::Success, .responseCode = 200, .bytes = std::move(bytes)};
}

WebResponse RoutedWebService::status(long code, std::string body) {
    // Codes from 400 up are protocol errors with a text such as "HTTP status 404"; lower ones, 302
    // included, count as success.
    return {.result = code >= 400 ? WebResultKind::ProtocolError : WebResultKind::Success,
            .responseCode = code,
            .bytes = {body.begin(), body.end()},
            .error = code >= 400 ? "HTTP status " + std::to_string(code) : std::string()};
}

WebResponse RoutedWebService::timedOut() {
    return {.result = WebResultKind::ConnectionError, .error = "timed out"};
}

void RoutedWebService::begin(const std::shared_ptr<WebOperation::State>& operation) {
    requests_.push_back(operation->request);
    const std::string& url = operation->request.url;
    auto it = std::find_if(routes_.rbegin(), routes_.rend(), [&](const auto& r) { return r->matches(url); });
    if (it == routes_.rend()) {
        pending_.push_back(
            {operation,
             0,
             {.result = WebResultKind::ConnectionError, .error = "no route to " + urlForLog(url)}});
        return;
    }
    WebResponse answer = (*it)->answer(operation->request);
    // The size has to be read before the answer is moved into the pending entry.
    reportProgress(*operation, 0, answer.bytes.size());
    pending_.push_back({operation, (*it)->delayFrames_, std::move(answer)});
}

void RoutedWebService::deliverDue() {
    // Due entries leave the pending list before any is finished, since a request sent by a
    // continuation would add to the vector while it is being walked.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The count is tested before it is lowered: 0 goes out at the first Events phase, while 3
        // waits through three of them and goes out at the fourth.
        if (it->framesLeft-- <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Finishing runs continuations, which may send again; they join `pending_` for a later frame.
    for (Pending& p : due) finish(*p.operation, std::move(p.answer));
}

}  // namespace brindle::testing
