/*
 * Copies a rectangle of the back buffer into an Image, translating between top-left coordinates
 * and GL's bottom-up rows. The rectangle is checked before anything is allocated or read. The rows
 * arrive bottom first and are flipped at the end.
 */
#include "desktop/backends/gl/screen_readback.hpp"

#include <epoxy/gl.h>

#include <string>

#include "desktop/backends/gl/gl_errors.hpp"

namespace brindle::gl {

Result<Image> readScreen(int screenWidth, int screenHeight, PixelRect rect) {
    if (rect.empty()) rect = {0, 0, screenWidth, screenHeight};
    // The second empty test catches a screen that itself has no size.
    if (rect.empty() || rect.x < 0 || rect.y < 0 || rect.x + rect.width > screenWidth ||
        rect.y + rect.height > screenHeight) {
        return Error{"screen read-back of " + std::to_string(rect.width) + "x" + std::to_string(rect.height) +
                     " at (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ") is outside the " +
                     std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + " screen"};
    }
    Image image{.width = rect.width, .height = rect.height, .channels = 3};
    image.pixels.resize(image.rowBytes() * static_cast<size_t>(image.height));
    discardGlErrors();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // With GL's default alignment of 4, a 5 pixel wide row of 15 bytes would take 16 and the read
    // would run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // On a 720 row screen, y = 20 with height 100 starts at GL row 600.
    const int bottomY = screenHeight - rect.y - rect.height;  // GL counts rows from the bottom
    glReadPixels(rect.x, bottomY, rect.width, rect.height, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    if (Status<> flags = takeGlError(); !flags)
        return Error{"screen read-back failed: " + flags.error().message};
    flipRows(image);
    return image;
}

}  // namespace brindle::gl
