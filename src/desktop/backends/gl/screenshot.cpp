/*
 * Chains the back buffer read and the PNG writer, handing on the first error, so a failed read
 * creates no file.
 */
#include "desktop/backends/gl/screenshot.hpp"

#include "desktop/backends/gl/png_writer.hpp"
#include "desktop/backends/gl/screen_readback.hpp"

namespace brindle::gl {

Status<> saveScreenshot(const std::filesystem::path& path, int screenWidth, int screenHeight) {
    Result<Image> picture = readScreen(screenWidth, screenHeight);
    if (!picture) return picture.error();
    return writePng(path, picture.value());
}

}  // namespace brindle::gl
