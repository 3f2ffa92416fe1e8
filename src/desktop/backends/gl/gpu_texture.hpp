// 2D textures on the GPU. Pixel rows are in texture order: row 0 is at v = 0, the bottom of an
// upright picture (GL's convention). Pictures decoded top row first are flipped by the caller
// (flipRows in image.hpp) before upload, and after read-back when written to a file.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <span>

#include "base/result.hpp"
#include "desktop/backends/gl/image.hpp"

namespace brindle::gl {

enum class TextureFormat { Rgba8, Rgb8, R8 };  // R8: one channel, for glyph atlases
enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

int bytesPerPixel(TextureFormat format);

struct TextureDesc {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::Rgba8;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    // width * height * bytesPerPixel bytes in texture order, or empty for undefined contents.
    std::span<const uint8_t> pixels{};
};

struct GpuTexture {
    GLuint name = 0;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::Rgba8;
    TextureFilter filter = TextureFilter::Linear;  // as last set
    TextureWrap wrap = TextureWrap::Clamp;
    bool ownedByRenderTarget = false;
};

Result<GpuTexture> createTexture(const TextureDesc& desc);
// Replaces the whole contents; `pixels` must hold width * height pixels of the texture's format.
Status<> updateTexture(const GpuTexture& texture, std::span<const uint8_t> pixels);
void setTextureSampling(const GpuTexture& texture, TextureFilter filter, TextureWrap wrap);
void releaseTexture(GpuTexture& texture);

}  // namespace brindle::gl
