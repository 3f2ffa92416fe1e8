/*
 * Carries out copies, pixel reads and single-camera draws by turning engine textures into device
 * handles through the asset cache and passing those to the device or renderer. Each operation has
 * a render texture path and a screen path, and the screen path calls useScreen() before it touches
 * the back buffer. Pixel reads are cut to the surface first, then placed into a full copy of the
 * destination's pixels that is written back in one go.
 */
#include "desktop/bindings/player/gl_graphics_device.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/log.hpp"
#include "desktop/backends/gl/screen_readback.hpp"
#include "platform/camera.hpp"
#include "platform/screen.hpp"

namespace brindle::player {

namespace {

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The rectangle in whole pixels, cut to a surface of width x height; empty when outside it.
PixelBox clipTo(Rect source, int width, int height) {
    // Both edges are floored, not the size: x 10.5 with width 4 covers 10 up to 14, which is 4
    // pixels. A rectangle partly outside loses only the outside part.
    const int x0 = std::max(0, static_cast<int>(std::floor(source.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(source.y)));
    const int x1 = std::min(width, static_cast<int>(std::floor(source.x + source.width)));
    const int y1 = std::min(height, static_cast<int>(std::floor(source.y + source.height)));
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void GlGraphicsDevice::blit(const Texture& source, RenderTexture* destination) {
    const gl::TextureHandle from = cache_.texture(source);
    if (!from) {
        logWarning("blit: the source texture '" + source.name() + "' is not on the device; nothing copied");
        return;
    }
    Status<> copied;
    if (destination) {
        const gl::RenderTargetHandle target = cache_.renderTarget(*destination);
        // The cache logs a target the device refuses, so there is no second message here.
        if (!target) return;
        copied = device_.copyTexture(from, device_.renderTargetTexture(target));
    } else {
        useScreen();
        copied = device_.copyTextureToScreen(from, Screen::width(), Screen::height());
    }
    if (!copied) logError("blit of '" + source.name() + "' failed: " + copied.error().message);
}

void GlGraphicsDevice::readPixels(Rect source, Texture2D& destination, int destX, int destY) {
    // Starts from the present pixels, so whatever the read does not cover keeps its colour.
    std::vector<Color32> pixels = destination.getPixels32();
    auto put = [&](int x, int y, Color32 c) {
        // Pixels that would land outside the destination are dropped one by one, so negative or
        // too large offsets are allowed.
        const int dx = destX + x, dy = destY + y;
        if (dx < 0 || dy < 0 || dx >= destination.width() || dy >= destination.height()) return;
        pixels[static_cast<size_t>(dy) * static_cast<size_t>(destination.width()) + static_cast<size_t>(dx)] =
            c;
    };
    if (std::shared_ptr<RenderTexture> active = RenderTexture::active()) {
        // Has to come before memoryPixels() is read, since the latest drawing may exist only on
        // the device.
        if (!cache_.syncToMemory(*active)) {
            logWarning("readPixels: the active render texture '" + active->name() + "' could not be read");
            return;
        }
        const PixelBox box = clipTo(source, active->width(), active->height());
        const std::span<const Color32> memory = active->memoryPixels();
        // Offsets count from the uncut source: with source.x -2 and width 5 the box starts at 0
        // and is 3 wide, and its first pixel lands at destX + 2.
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                put(box.x + x - static_cast<int>(source.x), box.y + y - static_cast<int>(source.y),
                    memory[static_cast<size_t>(box.y + y) * static_cast<size_t>(active->width()) +
                           static_cast<size_t>(box.x + x)]);
    } else {
        const int width = Screen::width(), height = Screen::height();
        const PixelBox box = clipTo(source, width, height);
        // Nothing to read: the destination is not written and the screen use is not announced.
        if (box.width == 0) return;
        useScreen();
        // The screen read-back counts rows from the top; ours count from the bottom.
        Result<gl::Image> image =
            gl::readScreen(width, height, {box.x, height - (box.y + box.height), box.width, box.height});
        if (!image) {
            logError("readPixels of the screen failed: " + image.error().message);
            return;
        }
        const gl::Image& picture = image.value();
        for (int row = 0; row < picture.height; ++row) {
            // With height 100, box.y 10 and box.height 20, the read starts 70 rows from the top,
            // and its row 0 is y 29 here.
            const int y = box.y + (picture.height - 1 - row);
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* p = picture.at(x, row);
                // Alpha is set opaque whatever the back buffer holds.
                put(box.x + x - static_cast<int>(source.x), y - static_cast<int>(source.y),
                    {p[0], p[1], p[2], 255});
            }
        }
    }
    destination.setPixels32(std::move(pixels));
}

void GlGraphicsDevice::renderCamera(Camera& camera) {
    // Into a render texture the screen may show, or onto the screen: either way the next frame
    // is not the one shown.
    useScreen();
    gl::FrameDescription frame{.screenWidth = Screen::width(),
                               .screenHeight = Screen::height(),
                               .frontFace = gl::FrontFace::Clockwise};
    // The frame holds this one camera and is rendered before the call returns.
    scene_.addCamera(frame, camera);
    (void)renderer_.render(frame);
}

}  // namespace brindle::player
