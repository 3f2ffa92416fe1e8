/*
 * Encodes an Image with libpng's simplified API and puts it in place by a rename. The image is
 * checked first, then written to a temporary name in the destination's directory, and only a
 * complete, successfully closed file is moved over the destination. The failure paths after the
 * file is opened remove the temporary and leave the destination as it was.
 */
#include "desktop/backends/gl/png_writer.hpp"

#include <png.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace brindle::gl {
namespace {

// Two channels, or any other count not listed, give nullopt, which writePng reports as a malformed
// image.
std::optional<png_uint_32> pngFormatOf(int channels) {
    switch (channels) {
        case 1:
            return PNG_FORMAT_GRAY;
        case 3:
            return PNG_FORMAT_RGB;
        case 4:
            return PNG_FORMAT_RGBA;
        default:
            return std::nullopt;
    }
}

// Unique per process and call, so two writers of the same path do not share a temporary.
std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
    static unsigned counter = 0;
    std::filesystem::path temporary = path;
    // Appending to the file name keeps the same directory, and so normally the same filesystem,
    // which rename needs. For example, shot.png becomes shot.png.tmp-812-0.
    temporary += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    return temporary;
}

}  // namespace

Status<> writePng(const std::filesystem::path& path, const Image& image) {
    const std::optional<png_uint_32> format = pngFormatOf(image.channels);
    if (!format || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != image.rowBytes() * static_cast<size_t>(image.height)) {
        return Error{"cannot write " + path.string() + ": the image is empty or malformed"};
    }
    png_image png;
    // libpng requires the unused fields, its internal pointer among them, to be zero before the
    // first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = *format;

    const std::filesystem::path temporary = temporaryBeside(path);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return Error{"cannot create " + temporary.string() + ": " + std::strerror(errno)};
    }
    // A positive stride means the first row in memory is the top of the picture. The 0 says no
    // conversion to 8 bits is wanted.
    const int written = png_image_write_to_stdio(&png, file, 0, image.pixels.data(),
                                                 static_cast<png_int_32>(image.rowBytes()), nullptr);
    // Buffered bytes may reach the disk only at close, so a full disk can show up here after a
    // successful encode.
    const bool closed = std::fclose(file) == 0;
    if (written == 0 || !closed) {
        std::string reason = written == 0 ? std::string(png.message) : std::string("write error on close");
        png_image_free(&png);
        std::filesystem::remove(temporary);
        return Error{"cannot write " + path.string() + ": " + reason};
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        std::filesystem::remove(temporary);
        return Error{"cannot move the PNG into " + path.string() + ": " + renameError.message()};
    }
    return {};
}

}  // namespace brindle::gl
