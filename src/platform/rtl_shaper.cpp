#include "platform/rtl_shaper.hpp"

#include "base/log.hpp"

namespace brindle {

namespace {

// Used when no backend is installed: the text stays in logical order.
class PassThroughShaper final : public RtlShaper {
  public:
    std::string shape(std::string_view logicalText, RtlDigits, bool) override {
        warnOnce();
        return std::string(logicalText);
    }
    std::string shapeWrapped(std::string_view logicalText, float, const ui::TextStyle&, RtlDigits,
                             bool) override {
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

RtlShaper* gInstalled = nullptr;

}  // namespace

RtlShaper& RtlShaper::current() {
    static PassThroughShaper passThrough;
    return gInstalled ? *gInstalled : passThrough;
}

ScopedRtlShaper::ScopedRtlShaper(RtlShaper& shaper) : previous_(gInstalled) {
    gInstalled = &shaper;
}

ScopedRtlShaper::~ScopedRtlShaper() {
    gInstalled = previous_;
}

}  // namespace brindle
