// Screenshots: the screen's back buffer, read after the frame is drawn and before the swap,
// saved as a PNG file.
#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace brindle::gl {

Status<> saveScreenshot(const std::filesystem::path& path, int screenWidth, int screenHeight);

}  // namespace brindle::gl
