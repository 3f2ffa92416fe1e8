// A web service for headless tests: answers requests from a table of routes, after a chosen
// number of frames, on the engine's manual clock.
//
//   auto routed = std::make_unique<testing::RoutedWebService>(engine);
//   testing::RoutedWebService& web = *routed;
//   engine.services().setWeb(std::move(routed));
//   web.route("http://sign.test/api", RoutedWebService::ok(R"({"code":200,"data":[{"url":"u"}]})"))
//       .failFirst(1)        // the first attempt times out (a connection error)
//       .delayFrames(3);     // answers arrive three frames later than the earliest
//   ... step the engine ...
//   web.requests();          // every request sent, in order, forms included
//
// A pattern is an exact URL, or a prefix when it ends in '*'; the route added last wins when
// several match. Answers are computed when the request is sent and delivered in the Events phase
// of the next frame at the earliest (as a real backend's are), so routines waiting on them
// resume in that frame. An unrouted URL is a connection error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/web.hpp"

namespace brindle::testing {

class RoutedWebService final : public WebService {
  public:
    using Handler = std::function<WebResponse(const WebRequest&)>;

    class Route {
      public:
        Route(std::string pattern, Handler handler)
            : pattern_(std::move(pattern)), handler_(std::move(handler)) {}
        Route& delayFrames(int frames) {
            delayFrames_ = frames;
            return *this;
        }
        // The first `attempts` requests get `failure` instead (by default a time-out).
        Route& failFirst(int attempts, WebResponse failure = timedOut()) {
            failFirst_ = attempts;
            failure_ = std::move(failure);
            return *this;
        }
        int attempts() const { return attempts_; }

      private:
        friend class RoutedWebService;
        bool matches(const std::string& url) const;
        WebResponse answer(const WebRequest& request);

        std::string pattern_;
        Handler handler_;
        int delayFrames_ = 0;
        int failFirst_ = 0;
        WebResponse failure_;
        int attempts_ = 0;
    };

    explicit RoutedWebService(Engine& engine);
    RoutedWebService(const RoutedWebService&) = delete;
    RoutedWebService& operator=(const RoutedWebService&) = delete;

    Route& route(std::string pattern, Handler handler);
    Route& route(std::string pattern, WebResponse answer);

    static WebResponse ok(std::string body);
    static WebResponse ok(std::vector<std::uint8_t> bytes);
    static WebResponse status(long code, std::string body);
    static WebResponse timedOut();

    const std::vector<WebRequest>& requests() const { return requests_; }
    std::size_t pendingCount() const { return pending_.size(); }

  protected:
    void begin(const std::shared_ptr<WebOperation::State>& operation) override;

  private:
    struct Pending {
        std::shared_ptr<WebOperation::State> operation;
        int framesLeft;
        WebResponse answer;
    };
    void deliverDue();

    std::vector<std::unique_ptr<Route>> routes_;
    std::vector<WebRequest> requests_;
    std::vector<Pending> pending_;
    HookSubscription hook_;  // last: dropped first, before what it delivers
};

}  // namespace brindle::testing
