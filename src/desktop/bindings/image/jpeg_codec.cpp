// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
// After jpeglib.h, which it needs: the message codes.
#include <jerror.h>

#include "desktop/bindings/image/image_codec.hpp"

namespace brindle {

namespace {
// What libjpeg's callbacks need to leave a failed call. base must stay the first member: libjpeg
// keeps only a pointer to it, which onError casts back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, and its default ends the process. The message
// is formatted before the jump, while info still holds the error's code and parameters.
void onError(j_common_ptr info) {
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings are dropped, except the one for data that ends before the picture does: libjpeg then
// fills the rest with grey and calls it a success, and a cut-off download must not pass.
void onMessage(j_common_ptr info, int level) {
    // libjpeg passes -1 for warnings and 0 or more for trace messages.
    if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF) onError(info);
}
}  // namespace

Result<Image> decodeJpeg(const std::vector<uint8_t>& bytes, const ImageBudget& budget) {
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onMessage;
    Image out;
    // Returns 0 when first called; an error in a later libjpeg call comes back here with 1. It
    // stands before jpeg_create_decompress so that a failure there is caught too, and info starts
    // zeroed so that destroying it is then harmless.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return Error{std::string("damaged JPEG: ") + err.message};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Only the header has been read so far. A refusal is a plain return, not a jump, so it
    // destroys the decompressor itself.
    if (Status<> fits = budget.admit(info.image_width, info.image_height); !fits) {
        jpeg_destroy_decompress(&info);
        return Error{"JPEG refused: " + fits.error().message};
    }
    // Must come after jpeg_read_header, which sets a default, and before decompression starts. A
    // greyscale file thus also comes out with three channels.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.channels = 3;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
    while (info.output_scanline < info.output_height) {
        // Rows are packed without padding: at width 100, scanline 2 starts at byte 600.
        // jpeg_read_scanlines advances output_scanline, which ends the loop.
        JSAMPROW row = out.pixels.data() +
                       static_cast<size_t>(info.output_scanline) * static_cast<size_t>(out.width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// Encodes row by row into memory; an empty vector means failure, which DesktopGallery::store()
// relies on.
std::vector<uint8_t> DesktopImageCodec::encodeJpeg(const Image& image, int quality) {
    jpeg_compress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> rgb;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    // Given a null buffer, libjpeg allocates one with malloc and enlarges it as needed. The caller
    // owns it, hence free() and not delete.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so that is set first; the quality comes after, since the defaults
    // would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // JPEG has no alpha: drop it.
    const size_t w = static_cast<size_t>(image.width);
    std::vector<uint8_t> row(w * 3);
    while (info.next_scanline < info.image_height) {
        const uint8_t* src =
            image.pixels.data() + info.next_scanline * w * static_cast<size_t>(image.channels);
        // Copies the first three channels of each pixel. With four channels, pixel 2 goes from
        // source bytes 8 to 10 into row bytes 6 to 8.
        for (size_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + static_cast<size_t>(c)] =
                    src[x * static_cast<size_t>(image.channels) + static_cast<size_t>(c)];
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final only after jpeg_finish_compress, which flushes the remaining
    // output.
    std::vector<uint8_t> out(buffer, buffer + size);
    free(buffer);
    return out;
}

}  // namespace brindle
