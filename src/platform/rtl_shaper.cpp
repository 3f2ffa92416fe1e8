/*
 * Supplies the fallback shaper, which hands its input back unchanged and logs one warning per
 * instance on first use. RtlShaper::current() asks the current engine's services on each call, so
 * no shaper is cached here.
 */
#include "platform/rtl_shaper.hpp"

#include "base/log.hpp"
#include "platform/engine.hpp"

namespace brindle {

namespace {

// What a fresh engine has: the text stays in logical order.
class PassThroughShaper final : public RtlShaper {
  public:
    std::string shape(std::string_view logicalText, RtlDigits, bool) override {
        warnOnce();
        return std::string(logicalText);
    }
    std::string shapeWrapped(std::string_view logicalText, float, const ui::TextStyle&, RtlDigits,
                             bool) override {
        // The width and style are ignored: no line breaks are added, however long the text is.
        warnOnce();
        return std::string(logicalText);
    }

  private:
    void warnOnce() {
        if (warned_) return;
        warned_ = true;
        logWarning("right-to-left shaper: no backend installed, texts are shown in logical order");
    }
    bool warned_ = false;
};

}  // namespace

RtlShaper& RtlShaper::current() {
    return Engine::current().services().rtl();
}

std::unique_ptr<RtlShaper> makePassThroughShaper() {
    return std::make_unique<PassThroughShaper>();
}

}  // namespace brindle
