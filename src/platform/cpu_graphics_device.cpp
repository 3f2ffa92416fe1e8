/*
 * Copies pixels between memory buffers on the CPU, with the screen as one more buffer owned by the
 * device. Both blit and readPixels reach the screen through screenPixels, which resizes it on
 * demand, so the stored width and height are current only after that call. A null destination in
 * blit, or no active render texture in readPixels, selects the screen.
 */
#include "platform/cpu_graphics_device.hpp"

#include "base/log.hpp"
#include "platform/camera.hpp"
#include "platform/screen.hpp"
#include "platform/texture.hpp"

namespace brindle {

namespace {

// Nearest-neighbour scaling from one bottom-up buffer into another.
void scaleInto(std::span<const Color32> src, int srcW, int srcH, std::span<Color32> dst, int dstW, int dstH) {
    // An empty source leaves the destination as it was.
    if (src.empty() || srcW <= 0 || srcH <= 0) return;
    for (int y = 0; y < dstH; ++y) {
        // Rounds down, so the row stays below srcH: 2 rows scaled to 4 are picked as 0, 0, 1, 1.
        // The product is taken in 64 bits so that large sizes do not overflow an int.
        int sy = static_cast<int>((static_cast<int64_t>(y) * srcH) / dstH);
        for (int x = 0; x < dstW; ++x) {
            int sx = static_cast<int>((static_cast<int64_t>(x) * srcW) / dstW);
            dst[static_cast<size_t>(y) * static_cast<size_t>(dstW) + static_cast<size_t>(x)] =
                src[static_cast<size_t>(sy) * static_cast<size_t>(srcW) + static_cast<size_t>(sx)];
        }
    }
}

}  // namespace

std::vector<Color32>& CpuGraphicsDevice::screenPixels() {
    // A change of screen size discards the old picture and starts again from opaque black.
    if (screenWidth_ != Screen::width() || screenHeight_ != Screen::height()) {
        screenWidth_ = Screen::width();
        screenHeight_ = Screen::height();
        screen_.assign(static_cast<size_t>(screenWidth_) * static_cast<size_t>(screenHeight_),
                       Color32{0, 0, 0, 255});
    }
    return screen_;
}

void CpuGraphicsDevice::blit(const Texture& source, RenderTexture* destination) {
    if (destination) {
        destination->ensureCreated();
        scaleInto(source.memoryPixels(), source.width(), source.height(), destination->mutableMemoryPixels(),
                  destination->width(), destination->height());
        destination->touch();
        return;
    }
    auto& screen = screenPixels();
    scaleInto(source.memoryPixels(), source.width(), source.height(), screen, screenWidth_, screenHeight_);
}

void CpuGraphicsDevice::readPixels(Rect source, Texture2D& destination, int destX, int destY) {
    auto target = RenderTexture::active();
    std::span<const Color32> pixels;
    int width = 0;
    int height = 0;
    if (target) {
        pixels = target->memoryPixels();
        width = target->width();
        height = target->height();
    } else {
        // Call this before reading screenWidth_ and screenHeight_, which it may update.
        pixels = screenPixels();
        width = screenWidth_;
        height = screenHeight_;
    }
    // Pixel indices below are computed from width and height, so a buffer of another size would be
    // read out of bounds.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        logWarning("readPixels: the active render texture was released; nothing read");
        return;
    }
    // The casts cut fractions off towards zero, so 2.9 becomes 2.
    const int x0 = static_cast<int>(source.x);
    const int y0 = static_cast<int>(source.y);
    const int w = static_cast<int>(source.width);
    const int h = static_cast<int>(source.height);
    if (x0 < 0 || y0 < 0 || x0 + w > width || y0 + h > height)
        logWarning("readPixels: the rectangle reaches outside the " + std::to_string(width) + "x" +
                   std::to_string(height) + " render target; only the inside is read");
    for (int y = 0; y < h; ++y) {
        int sy = y0 + y;
        // Outside pixels are skipped without shifting the rest: with x0 = -2, source column 0
        // lands at destX + 2 and the two destination columns before it keep their contents.
        if (sy < 0 || sy >= height) continue;
        for (int x = 0; x < w; ++x) {
            int sx = x0 + x;
            if (sx < 0 || sx >= width) continue;
            destination.setPixel(
                destX + x, destY + y,
                pixels[static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)]);
        }
    }
}

void CpuGraphicsDevice::renderCamera(Camera&) {
    ++cameraRenderCount_;
}

}  // namespace brindle
