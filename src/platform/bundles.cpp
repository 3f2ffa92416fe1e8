/*
 * Supplies the fallback bundle service and the way to the installed one. The fallback's three
 * opens all end in refuse(), so callers meet a missing service through the same result check as a
 * damaged bundle. current() asks the engine on every call and caches nothing, so it follows
 * whichever engine is current.
 */
#include "platform/bundles.hpp"

#include "platform/engine.hpp"
#include "platform/web.hpp"

namespace brindle {

namespace {

class NoBundleService final : public BundleService {
  public:
    Async<BundleOpenResult> openUrl(const std::string& url, std::chrono::milliseconds) override {
        return refuse(urlForLog(url));
    }
    Async<BundleOpenResult> openFile(const std::string& path) override { return refuse(path); }
    Async<BundleOpenResult> openBytes(std::vector<std::uint8_t>, const std::string& label) override {
        return refuse(label);
    }

  private:
    static Async<BundleOpenResult> refuse(const std::string& what) {
        return Async<BundleOpenResult>::ready(Error{"no bundle service is installed to open '" + what + "'"});
    }
};

}  // namespace

BundleService& BundleService::current() {
    return Engine::current().services().bundles();
}

std::unique_ptr<BundleService> makeRefusingBundleService() {
    return std::make_unique<NoBundleService>();
}

}  // namespace brindle
