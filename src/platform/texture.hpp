// Textures: pictures the renderer samples and render targets cameras draw into.
//
// The object model keeps every texture's pixels in memory as 8-bit RGBA with rows from the
// BOTTOM (y up, as OpenGL lays them out), so headless runs can read, copy and encode them. A
// graphics backend mirrors them on the device: it uploads a Texture2D when its revision moves
// (apply() bumps it) and keeps a RenderTexture's device copy as the truth while rendering, writing
// it back into memory when pixels are read.
//
// A loader may defer a picture's decoding to the first use of its pixels (setDeferredImage): a
// scene that loads every colouring page shows one or two of them, and the others then cost their
// compressed bytes instead of their pixels.
//
// Not here: drawing, sampling, mipmaps, compression. Copies between textures and reading the
// active render target go through the GraphicsDevice (graphics_device.hpp).
//
//   auto tex = makeAsset<Texture2D>(w, h, TextureFormat::RGBA32);
//   RenderTexture::setActive(output);
//   tex->readPixels({0, 0, float(w), float(h)}, 0, 0);
//   RenderTexture::setActive(nullptr);
//   tex->apply();
//   auto png = tex->encodeToPng(codec);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/asset.hpp"
#include "platform/enum_names.hpp"
#include "platform/image_codec.hpp"
#include "platform/math.hpp"

namespace brindle {

enum class TextureFormat { RGBA32, RGB24 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

template <>
struct EnumNames<TextureFormat> {
    static constexpr std::pair<TextureFormat, const char*> values[] = {{TextureFormat::RGBA32, "RGBA32"},
                                                                       {TextureFormat::RGB24, "RGB24"}};
};
template <>
struct EnumNames<FilterMode> {
    static constexpr std::pair<FilterMode, const char*> values[] = {{FilterMode::Point, "Point"},
                                                                    {FilterMode::Bilinear, "Bilinear"},
                                                                    {FilterMode::Trilinear, "Trilinear"}};
};
template <>
struct EnumNames<TextureWrapMode> {
    static constexpr std::pair<TextureWrapMode, const char*> values[] = {{TextureWrapMode::Repeat, "Repeat"},
                                                                         {TextureWrapMode::Clamp, "Clamp"},
                                                                         {TextureWrapMode::Mirror, "Mirror"}};
};

class Texture : public Asset {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void setFilterMode(FilterMode m) { filterMode_ = m; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(TextureWrapMode m) { wrapMode_ = m; }

    // The in-memory picture, bottom row first; empty for a render texture not created yet.
    virtual std::span<const Color32> memoryPixels() const = 0;

  protected:
    Texture(int width, int height);
    int width_;
    int height_;

  private:
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
};

class Texture2D final : public Texture {
  public:
    // Starts transparent black (opaque black for RGB24). A negative size fails a check (see
    // check.hpp): the texture is 0 x 0, and reinitialize() keeps the texture as it was.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    TextureFormat format() const { return format_; }
    std::span<const Color32> memoryPixels() const override {
        decodeIfPending();
        return pixels_;
    }

    // Coordinates from the bottom-left; reads outside the picture follow the wrap mode, writes
    // outside it are ignored.
    Color32 getPixel(int x, int y) const;
    void setPixel(int x, int y, Color32 c);
    const std::vector<Color32>& getPixels32() const {
        decodeIfPending();
        return pixels_;
    }
    // Replaces every pixel; a buffer of the wrong size is refused with a log line.
    void setPixels32(std::vector<Color32> pixels);
    // Changes size and format; the contents start over.
    void reinitialize(int width, int height, TextureFormat format);
    // Marks the contents changed, so that a backend uploads them again.
    void apply() { touch(); }

    // Copies a rectangle of the active render target (the screen when none), in pixels from its
    // bottom-left, to (destX, destY) of this texture. Call apply() to show the change.
    void readPixels(Rect source, int destX, int destY);

    // Takes a decoded picture (rows from the top); false with a log line when it does not fit.
    bool loadImage(const Image& image);
    // The texture becomes `width` x `height` RGBA32 at once and takes its pixels from `decode` (a
    // picture of that size, rows from the top) when they are first read or written. A decoder that
    // fails or gives another size leaves the texture transparent black, with a log line. Anything
    // that replaces the contents first (reinitialize, loadImage, setPixels32) drops the decoder.
    using ImageDecoder = std::function<Result<Image>()>;
    void setDeferredImage(int width, int height, ImageDecoder decode);
    bool decodePending() const { return static_cast<bool>(decode_); }
    // Rows from the top, 4 channels for RGBA32 and 3 for RGB24, as codecs expect.
    Image toImage() const;
    std::vector<uint8_t> encodeToPng(ImageCodec& codec) const { return codec.encodePng(toImage()); }
    std::vector<uint8_t> encodeToJpeg(ImageCodec& codec, int quality = 75) const {
        return codec.encodeJpeg(toImage(), quality);
    }

  private:
    // Runs a deferred decoder, once; the picture is the same before and after, so the revision
    // stays.
    void decodeIfPending() const {
        if (decode_) runDecoder();
    }
    void runDecoder() const;
    void copyImage(const Image& image) const;

    TextureFormat format_;
    mutable std::vector<Color32> pixels_;
    mutable ImageDecoder decode_;
};

class RenderTexture final : public Texture {
  public:
    RenderTexture(int width, int height, int depthBits = 0);
    ~RenderTexture() override;

    int depthBits() const { return depthBits_; }
    // Makes the target on the device (here: its memory, cleared); true when it exists after.
    bool create();
    void release();
    bool isCreated() const { return created_; }
    // Created on first use, as drawing into a target needs it.
    void ensureCreated() {
        if (!created_) create();
    }

    std::span<const Color32> memoryPixels() const override { return pixels_; }
    std::span<Color32> mutableMemoryPixels() { return pixels_; }

    // The render target that readPixels and drawing without a camera target use; null means
    // the screen. It does not keep the texture alive.
    static std::shared_ptr<RenderTexture> active();
    static void setActive(const std::shared_ptr<RenderTexture>& target);

  private:
    int depthBits_;
    bool created_ = false;
    std::vector<Color32> pixels_;
};

}  // namespace brindle
