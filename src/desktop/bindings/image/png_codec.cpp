/*
 * Decodes and encodes PNG through libpng's png_image interface. Decoding reads the header, asks
 * the budget, checks that the data is complete, and only then allocates pixels and decodes them.
 * Encoding runs the writer twice, first to learn the size and then to fill the buffer.
 */
#include <png.h>

#include "base/image_structure.hpp"
#include "desktop/bindings/image/image_codec.hpp"

namespace brindle {
Result<Image> decodePng(const std::vector<uint8_t>& bytes, const ImageBudget& budget) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
        return Error{std::string("damaged PNG: ") + img.message};
    if (Status<> fits = budget.admit(img.width, img.height); !fits) {
        // begin_read has allocated state in img, so a return before finish_read must free it.
        png_image_free(&img);
        return Error{"PNG refused: " + fits.error().message};
    }
    if (!pngReachesEnd(bytes)) {
        png_image_free(&img);
        return Error{"damaged PNG: the data ends before its IEND chunk"};
    }
    img.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.channels = 4;
    // PNG_IMAGE_SIZE depends on img.format, so the format is set first; RGBA makes it width *
    // height * 4 bytes.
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
    // With a null buffer libpng only computes the needed size.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) return {};
    // size now holds the bytes really written.
    out.resize(size);
    return out;
}

}  // namespace brindle
