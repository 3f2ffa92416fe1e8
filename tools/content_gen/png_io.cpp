/*
 * Moves images between cairo surfaces, raw RGB bytes and PNG files. Cairo does the PNG coding
 * through two callbacks that append to or read from a byte vector, so file access stays with the
 * file helpers. Raw pixels are first copied into a surface and then take the same path as a
 * drawing: writePng, encodePng, file.
 */
#include <cstring>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/file_io.hpp"

namespace brindle::content {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Borrows the bytes, which must outlive the read. The offset never passes their size, so the
// subtraction in readBytes cannot wrap.
struct ReadCursor {
    const std::vector<std::uint8_t>* bytes;
    std::size_t offset;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    if (cursor->bytes->size() - cursor->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cursor->bytes->data() + cursor->offset, length);
    cursor->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

SurfaceHandle makeWhiteImage(int width, int height) {
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    ContextHandle cr(cairo_create(surface.get()));
    // A new image surface starts out zeroed, which in RGB24 is black.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    return surface;
}

Result<std::vector<std::uint8_t>> encodePng(cairo_surface_t* surface) {
    std::vector<std::uint8_t> bytes;
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
        return Error{std::string("PNG encoding failed: ") + cairo_status_to_string(status)};
    }
    return bytes;
}

Status<> writePng(const std::filesystem::path& path, cairo_surface_t* surface) {
    auto bytes = encodePng(surface);
    if (!bytes.ok()) return Error{path.string() + ": " + bytes.error().message};
    return writeFileAtomically(path, bytes.value());
}

Status<> writeRgbPng(const std::filesystem::path& path, int width, int height,
                     const std::vector<std::uint8_t>& rgb) {
    // Guards the pixel loop, which indexes the buffer without checks. The factors are widened
    // before multiplying so that the product does not overflow int.
    if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        return Error{path.string() + ": pixel buffer does not match " + std::to_string(width) + "x" +
                     std::to_string(height)};
    }
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards,
    // or it may work from stale contents.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // RGB24 keeps a pixel in one native-endian 32-bit word with the top byte unused: 255,
            // 128, 0 becomes 0xffff8000.
            row[x] = 0xff000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return writePng(path, surface.get());
}

Result<SurfaceHandle> readPng(const std::filesystem::path& path) {
    auto bytes = readBinaryFile(path);
    if (!bytes.ok()) return bytes.error();
    ReadCursor cursor{&bytes.value(), 0};
    SurfaceHandle surface(cairo_image_surface_create_from_png_stream(readBytes, &cursor));
    // On failure cairo returns a surface in an error state, not null, so the status is what tells.
    // A truncated file ends up here through the read error from readBytes.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return Error{path.string() + " is not a readable PNG"};
    }
    return surface;
}

}  // namespace brindle::content
