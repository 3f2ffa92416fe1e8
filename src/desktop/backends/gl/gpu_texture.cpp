/*
 * Creates, refills, configures and deletes 2D textures of 8-bit channels. Sizes and byte counts
 * are checked before GL is called, because GL gets only a pointer and would read past a short
 * buffer. Creation and update then clear old GL errors, make their calls and turn a new error into
 * a failed result. Everything but release leaves its texture bound to GL_TEXTURE_2D on the active
 * unit, so callers cannot count on an earlier binding surviving.
 */
#include "desktop/backends/gl/gpu_texture.hpp"

#include <string>

#include "desktop/backends/gl/gl_errors.hpp"

namespace brindle::gl {
namespace {

// Pairs the sized format GL stores with the channel layout of the bytes handed over.
struct GlFormat {
    GLint internal;
    GLenum format;
};

GlFormat glFormatOf(TextureFormat format) {
    switch (format) {
        case TextureFormat::Rgba8:
            return {GL_RGBA8, GL_RGBA};
        case TextureFormat::Rgb8:
            return {GL_RGB8, GL_RGB};
        case TextureFormat::R8:
            return {GL_R8, GL_RED};
    }
    return {GL_RGBA8, GL_RGBA};
}

size_t byteCount(int width, int height, TextureFormat format) {
    // Each factor is widened before multiplying: 40000 x 40000 in Rgba8 is 6.4 billion bytes,
    // which would overflow an int.
    return static_cast<size_t>(width) * static_cast<size_t>(height) *
           static_cast<size_t>(bytesPerPixel(format));
}

}  // namespace

int bytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::Rgba8:
            return 4;
        case TextureFormat::Rgb8:
            return 3;
        case TextureFormat::R8:
            return 1;
    }
    return 4;
}

Result<GpuTexture> createTexture(const TextureDesc& desc) {
    if (desc.width <= 0 || desc.height <= 0) {
        return Error{"texture size " + std::to_string(desc.width) + "x" + std::to_string(desc.height) +
                     " is empty"};
    }
    // Empty pixels pass, since they ask for storage without contents; otherwise the size must
    // match exactly, so 2x2 in Rgb8 takes 12 bytes.
    if (!desc.pixels.empty() && desc.pixels.size() != byteCount(desc.width, desc.height, desc.format)) {
        return Error{"texture data holds " + std::to_string(desc.pixels.size()) + " bytes, " +
                     std::to_string(byteCount(desc.width, desc.height, desc.format)) + " expected"};
    }
    GpuTexture texture{.width = desc.width,
                       .height = desc.height,
                       .format = desc.format,
                       .filter = desc.filter,
                       .wrap = desc.wrap};
    const GlFormat gl = glFormatOf(desc.format);
    discardGlErrors();
    glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    // One level, said before the pixels arrive: a texture whose minifying filter is still GL's
    // mipmapped default gets storage for a whole mipmap chain (a third more) that nothing samples.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    setTextureSampling(texture, desc.filter, desc.wrap);
    // Rows are packed, while GL by default expects each to start on a multiple of 4 bytes. A 3
    // pixel wide Rgb8 row has 9 bytes, and GL would step 12 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, gl.internal, desc.width, desc.height, 0, gl.format, GL_UNSIGNED_BYTE,
                 desc.pixels.empty() ? nullptr : desc.pixels.data());
    if (Status<> flags = takeGlError(); !flags) {
        releaseTexture(texture);
        return Error{"texture " + std::to_string(desc.width) + "x" + std::to_string(desc.height) +
                     " creation failed: " + flags.error().message};
    }
    return texture;
}

Status<> updateTexture(const GpuTexture& texture, std::span<const uint8_t> pixels) {
    // Unlike creation, an empty span is refused here for a texture that has a size.
    if (pixels.size() != byteCount(texture.width, texture.height, texture.format)) {
        return Error{"texture update holds " + std::to_string(pixels.size()) + " bytes, " +
                     std::to_string(byteCount(texture.width, texture.height, texture.format)) + " expected"};
    }
    discardGlErrors();
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, glFormatOf(texture.format).format,
                    GL_UNSIGNED_BYTE, pixels.data());
    if (Status<> flags = takeGlError(); !flags)
        return Error{"texture update failed: " + flags.error().message};
    return {};
}

// Changes only the GL state; the `filter` and `wrap` fields of the const `texture` keep their
// values. Minifying uses no mipmap filter, which suits the single level made by createTexture.
void setTextureSampling(const GpuTexture& texture, TextureFilter filter, TextureWrap wrap) {
    const GLint glFilter = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    const GLint glWrap = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap);
}

void releaseTexture(GpuTexture& texture) {
    glDeleteTextures(1, &texture.name);
    // Clearing the name makes a second release harmless, as GL ignores texture 0.
    texture = {};
}

}  // namespace brindle::gl
