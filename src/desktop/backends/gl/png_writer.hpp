// Writing an Image (top row first) as a PNG file. The file appears whole or not at all: the
// bytes go to a temporary file beside it, which is then renamed over the destination.
#pragma once

#include <filesystem>

#include "base/result.hpp"
#include "desktop/backends/gl/image.hpp"

namespace brindle::gl {

Status<> writePng(const std::filesystem::path& path, const Image& image);

}  // namespace brindle::gl
