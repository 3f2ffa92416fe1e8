#include <png.h>

#include "desktop/bindings/image/image_codec.hpp"

namespace brindle {

Result<Image> decodePng(const std::vector<uint8_t>& bytes) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
        return Error{std::string("damaged PNG: ") + img.message};
    if (img.width == 0 || img.height == 0 || img.width > DesktopImageCodec::kMaxDimension ||
        img.height > DesktopImageCodec::kMaxDimension) {
        png_image_free(&img);
        return Error{"PNG of " + std::to_string(img.width) + "x" + std::to_string(img.height) +
                     " is out of bounds"};
    }
    img.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.channels = 4;
    out.pixels.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.pixels.data(), 0, nullptr)) {
        Error damaged{std::string("damaged PNG: ") + img.message};
        png_image_free(&img);
        return damaged;
    }
    return out;
}

std::vector<uint8_t> DesktopImageCodec::encodePng(const Image& image) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = image.channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

}  // namespace brindle
