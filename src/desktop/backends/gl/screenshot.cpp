#include "desktop/backends/gl/screenshot.hpp"

#include "desktop/backends/gl/png_writer.hpp"
#include "desktop/backends/gl/screen_readback.hpp"

namespace brindle::gl {

GlStatus saveScreenshot(const std::filesystem::path& path, int screenWidth, int screenHeight) {
    GlResult<Image> picture = readScreen(screenWidth, screenHeight);
    if (!picture) return GlError{picture.error()};
    return writePng(path, picture.value());
}

}  // namespace brindle::gl
