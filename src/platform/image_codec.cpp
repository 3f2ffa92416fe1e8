/*
 * Supplies the codec that stands in when no real one is installed, and the lookup of the current
 * engine's codec. Decoding reports an error through its Result; the encoders return plain bytes,
 * so they log a warning and return an empty vector.
 */
#include "platform/image_codec.hpp"

#include "base/log.hpp"
#include "platform/engine.hpp"

namespace brindle {

namespace {

class NoImageCodec final : public ImageCodec {
  public:
    Result<Image> decode(const std::vector<uint8_t>&, const ImageBudget&) override {
        return Error{"no image codec is installed"};
    }
    std::vector<uint8_t> encodePng(const Image&) override {
        logWarning("no image codec is installed: nothing encoded as PNG");
        return {};
    }
    std::vector<uint8_t> encodeJpeg(const Image&, int) override {
        logWarning("no image codec is installed: nothing encoded as JPEG");
        return {};
    }
};

}  // namespace

ImageCodec& ImageCodec::current() {
    return Engine::current().services().images();
}

std::unique_ptr<ImageCodec> makeRefusingImageCodec() {
    return std::make_unique<NoImageCodec>();
}

}  // namespace brindle
