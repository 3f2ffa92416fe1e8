// The engine's web service on the desktop: brindle_web's curl WebClient behind the platform's
// WebService (platform/web.hpp).
//
//   auto web = std::make_unique<DesktopWebService>(engine);   // for that engine only
//   web->setImageCodec(&codec);                               // for texture downloads
//   engine.services().setWeb(std::move(web));
//
// Requests are submitted on the main thread and run on the client's worker thread; an Events
// hook of the engine polls the client once per frame, updates progress and completes the
// finished operations there, so waiting routines resume in that frame. The settable download cap
// is enforced while a transfer runs (it is cancelled as soon as it passes the cap) and again on
// the answer; the client's own cap from `settings` is the ceiling for both. Error texts name
// URLs without their query, which holds the signature of a signed link.
#pragma once

#include <map>
#include <memory>

#include "desktop/backends/web/web.hpp"
#include "platform/engine.hpp"
#include "platform/web.hpp"

namespace brindle {

class DesktopWebService final : public WebService {
  public:
    explicit DesktopWebService(Engine& engine, web::WebClientSettings settings = {});
    DesktopWebService(const DesktopWebService&) = delete;
    DesktopWebService& operator=(const DesktopWebService&) = delete;

    std::size_t runningCount() const { return running_.size(); }

  protected:
    void begin(const std::shared_ptr<WebOperation::State>& operation) override;

  private:
    struct Running {
        std::shared_ptr<WebOperation::State> operation;
        bool overCap = false;  // cancelled by us for passing the download cap
    };
    void pollClient();

    web::WebClient client_;
    std::map<web::RequestId, Running> running_;
    HookSubscription hook_;  // last: dropped first, before what it polls
};

}  // namespace brindle
