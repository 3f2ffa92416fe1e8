// Screenshots: the screen's back buffer, read after the frame is drawn and before the swap,
// saved as a PNG file.
#pragma once

#include <filesystem>

#include "desktop/backends/gl/gl_result.hpp"

namespace brindle::gl {

GlStatus saveScreenshot(const std::filesystem::path& path, int screenWidth, int screenHeight);

}  // namespace brindle::gl
