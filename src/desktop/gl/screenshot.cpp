/*
 * Reads the screen's pixels back and writes them out as a PNG; a failed read returns its error
 * before anything is written.
 */
#include "desktop/gl/screenshot.hpp"

#include "desktop/gl/png_writer.hpp"
#include "desktop/gl/screen_readback.hpp"

namespace brindle::gl {

GlStatus saveScreenshot(const std::filesystem::path& path, int screenWidth, int screenHeight) {
    GlResult<Image> picture = readScreen(screenWidth, screenHeight);
    if (!picture) return GlError{picture.error()};
    return writePng(path, picture.value());
}

}  // namespace brindle::gl
