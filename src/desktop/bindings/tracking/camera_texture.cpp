/*
 * Copies camera pictures into the shared render texture through a table holding one byte offset
 * per texel, so turning and cropping cost a single lookup each. An update first checks the picture
 * against the framing, then refreshes the table and the textures where they no longer fit, and
 * last fills the upload texture and blits it. The check has to come first, because the copy loop
 * reads wherever the table points.
 */
#include "desktop/bindings/tracking/camera_texture.hpp"

#include <string>

#include "base/log.hpp"
#include "platform/graphics_device.hpp"

namespace brindle::tracking {

void CameraTexture::remap(const CameraFraming& framing, std::size_t rowBytes) {
    framing_ = framing;
    rowBytes_ = rowBytes;
    const int w = framing.textureWidth();
    const int h = framing.textureHeight();
    sourceOffsets_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const PixelPosition p = framing.cameraPixelOf(x, y);
            // Three bytes make a pixel: with rows of 1920 bytes, row 2 and column 5 give 2 * 1920
            // + 5 * 3 = 3855.
            sourceOffsets_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                           static_cast<std::size_t>(x)] =
                static_cast<std::uint32_t>(static_cast<std::size_t>(p.row) * rowBytes +
                                           static_cast<std::size_t>(p.column) * 3);
        }
}

bool CameraTexture::update(const CameraPicture& picture, const CameraFraming& framing) {
    if (!framing.valid() || !picture.rgb || picture.width != framing.camera().width ||
        picture.height != framing.camera().height ||
        picture.rowBytes < static_cast<std::size_t>(picture.width) * 3) {
        logWarning("camera texture: a " + std::to_string(picture.width) + "x" +
                   std::to_string(picture.height) +
                   " picture does not fit the camera's framing; frame skipped");
        return false;
    }
    const bool sizeChanged = !target_ || framing.textureWidth() != target_->width() ||
                             framing.textureHeight() != target_->height();
    // The row length is compared too, since it is baked into the offsets: the same framing with
    // differently padded rows needs a new table.
    if (!(framing == framing_) || picture.rowBytes != rowBytes_ || sourceOffsets_.empty())
        remap(framing, picture.rowBytes);
    if (sizeChanged || rebuildWanted_) {
        upload_ =
            makeAsset<Texture2D>(framing.textureWidth(), framing.textureHeight(), TextureFormat::RGBA32);
        upload_->setName("CameraPicture");
        upload_->setWrapMode(TextureWrapMode::Clamp);
        target_ = makeAsset<RenderTexture>(framing.textureWidth(), framing.textureHeight());
        target_->setName("CameraImage");
        target_->setWrapMode(TextureWrapMode::Clamp);
        target_->create();
        rebuildWanted_ = false;
    }
    std::vector<Color32> pixels(sourceOffsets_.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t* p = picture.rgb + sourceOffsets_[i];
        pixels[i] = {p[0], p[1], p[2], 255};
    }
    // The pixels are handed over and applied before the blit, which reads from the upload texture.
    upload_->setPixels32(std::move(pixels));
    upload_->apply();
    GraphicsDevice::current().blit(*upload_, target_.get());
    return true;
}

}  // namespace brindle::tracking
