/*
 * Holds texture pixels in main memory as rows of Color32, bottom row first. A Texture2D is filled
 * at once or given a decoder that runs when its pixels are first needed; the pixel buffer stays
 * empty until then, so code that touches it must settle the pending decode first. Pictures from
 * and for the codec have their top row first, so both copies flip the rows. A RenderTexture gets
 * its pixels from create(), and one process-wide weak reference names the active target.
 */
#include "platform/texture.hpp"

#include "base/log.hpp"
#include "platform/check.hpp"
#include "platform/graphics_device.hpp"

namespace brindle {

namespace {

// Widening before multiplying keeps a large width times height from overflowing int.
size_t pixelCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

// Maps any coordinate into 0 to size - 1. The size must be above zero, as the modes divide by it
// or clamp to size - 1; getPixel() returns early for an empty texture.
int wrapCoordinate(int v, int size, TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Repeat:
            // The remainder of a negative number is negative in C++, hence the added size: for
            // size 4, -1 gives -1, then 3.
            return ((v % size) + size) % size;
        case TextureWrapMode::Mirror: {
            int period = 2 * size;
            int m = ((v % period) + period) % period;
            // The second half of the period runs backwards and the edge pixel repeats: for size 4,
            // coordinate 4 gives 3, 5 gives 2, and -1 (m is 7) gives 0.
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::Clamp:
            break;
    }
    return v < 0 ? 0 : (v >= size ? size - 1 : v);
}

// Weak, so being active does not keep a target alive; once its last owner drops it, active()
// returns null.
std::weak_ptr<RenderTexture>& activeTarget() {
    static std::weak_ptr<RenderTexture> target;
    return target;
}

}  // namespace

Texture::Texture(int width, int height) : width_(width), height_(height) {
    // One negative size empties both, so -1 by 5 becomes 0 by 0.
    if (!BRINDLE_CHECK(width >= 0 && height >= 0, "texture sizes cannot be negative")) width_ = height_ = 0;
}

// ---- Texture2D ---------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, TextureFormat format) : Texture(width, height), format_(format) {
    // Passes the members, not the parameters, because the base constructor has already replaced
    // negative sizes with zero.
    reinitialize(width_, height_, format);
}

void Texture2D::reinitialize(int width, int height, TextureFormat format) {
    if (!BRINDLE_CHECK(width >= 0 && height >= 0, "texture sizes cannot be negative")) return;
    // A decoder still waiting belongs to the old contents and would later overwrite the new ones.
    decode_ = nullptr;
    width_ = width;
    height_ = height;
    format_ = format;
    // RGB24 has no alpha of its own, so its pixels are kept opaque from the start; other formats
    // start transparent.
    Color32 start{0, 0, 0, static_cast<uint8_t>(format == TextureFormat::RGB24 ? 255 : 0)};
    pixels_.assign(pixelCount(width, height), start);
    touch();
}

void Texture2D::setDeferredImage(int width, int height, ImageDecoder decode) {
    if (!BRINDLE_CHECK(width > 0 && height > 0 && decode, "a deferred picture needs a size and a decoder"))
        return;
    width_ = width;
    height_ = height;
    // The decoder must deliver exactly this size with four channels; runDecoder() rejects anything
    // else.
    format_ = TextureFormat::RGBA32;
    pixels_.clear();
    pixels_.shrink_to_fit();
    decode_ = std::move(decode);
    touch();
}

// Runs the waiting decoder once. A failure or a mismatched picture is logged and not retried.
void Texture2D::runDecoder() const {
    // The member is emptied before the call, so the decoder is no longer pending while it runs.
    const ImageDecoder decode = std::move(decode_);
    decode_ = nullptr;
    // Filling the buffer first gives it the announced size whatever the decoder returns, so pixel
    // indexing holds after a failure too.
    pixels_.assign(pixelCount(width_, height_), Color32{0, 0, 0, 0});
    Result<Image> image = decode();
    if (!image) {
        logError("texture '" + name() + "': " + image.error().message + "; left transparent");
    } else if (image.value().width != width_ || image.value().height != height_ ||
               image.value().channels != 4 ||
               image.value().pixels.size() != pixelCount(width_, height_) * 4) {
        logError("texture '" + name() + "': the decoded picture is not the " + std::to_string(width_) + "x" +
                 std::to_string(height_) + " RGBA one announced; left transparent");
    } else {
        copyImage(image.value());
    }
}

Color32 Texture2D::getPixel(int x, int y) const {
    decodeIfPending();
    if (pixels_.empty()) return {};
    x = wrapCoordinate(x, width_, wrapMode());
    y = wrapCoordinate(y, height_, wrapMode());
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::setPixel(int x, int y, Color32 c) {
    // Writes outside the texture are ignored, not wrapped as reads are, and do not set off a
    // decode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Decode first: the buffer is empty until then, and a later decode would overwrite this pixel.
    decodeIfPending();
    if (format_ == TextureFormat::RGB24) c.a = 255;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void Texture2D::setPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != pixelCount(width_, height_)) {
        logError("texture '" + name() + "': " + std::to_string(pixels.size()) + " pixels given for a " +
                 std::to_string(width_) + "x" + std::to_string(height_) + " texture; left unchanged");
        return;
    }
    if (format_ == TextureFormat::RGB24)
        for (Color32& c : pixels) c.a = 255;
    // All pixels are replaced, so a waiting decoder is dropped unrun; left in place, it would
    // overwrite them.
    decode_ = nullptr;
    pixels_ = std::move(pixels);
}

void Texture2D::readPixels(Rect source, int destX, int destY) {
    GraphicsDevice::current().readPixels(source, *this, destX, destY);
}

bool Texture2D::loadImage(const Image& image) {
    // The byte count must fit exactly, as copyImage() does no bounds checks: 2x2 with three
    // channels needs 12 bytes. A refused picture leaves the texture as it was.
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() != pixelCount(image.width, image.height) * static_cast<size_t>(image.channels)) {
        logError("texture '" + name() + "': the decoded picture is malformed");
        return false;
    }
    // Sizes the buffer to the picture, which copyImage() relies on, and drops any waiting decoder.
    reinitialize(image.width, image.height,
                 image.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    copyImage(image);
    return true;
}

// Expects the buffer to have the picture's size already. It is const because a deferred decode
// reaches it from const readers such as getPixel().
void Texture2D::copyImage(const Image& image) const {
    const auto channels = static_cast<size_t>(image.channels);
    for (int y = 0; y < image.height; ++y) {
        // The codec's first row is the top one; ours is the bottom one.
        const uint8_t* row = image.pixels.data() + static_cast<size_t>(image.height - 1 - y) *
                                                       static_cast<size_t>(image.width) * channels;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * channels;
            pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = {
                p[0], p[1], p[2], channels == 4 ? p[3] : uint8_t{255}};
        }
    }
}

Image Texture2D::toImage() const {
    decodeIfPending();
    Image image;
    image.width = width_;
    image.height = height_;
    // Every format but RGBA32 is exported with three channels, without its alpha.
    image.channels = format_ == TextureFormat::RGBA32 ? 4 : 3;
    const auto channels = static_cast<size_t>(image.channels);
    image.pixels.resize(pixelCount(width_, height_) * channels);
    for (int y = 0; y < height_; ++y) {
        // Our row 0 goes last: with height 4, y 0 is written to row 3.
        uint8_t* row = image.pixels.data() +
                       static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) * channels;
        for (int x = 0; x < width_; ++x) {
            Color32 c =
                pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            uint8_t* p = row + static_cast<size_t>(x) * channels;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            if (channels == 4) p[3] = c.a;
        }
    }
    return image;
}

// ---- RenderTexture -----------------------------------------------------------------------------

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height), depthBits_(depthBits) {}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::create() {
    if (width_ <= 0 || height_ <= 0) {
        logError("render texture '" + name() + "' of " + std::to_string(width_) + "x" +
                 std::to_string(height_) + " cannot be created");
        return false;
    }
    // Calling this on a texture that already exists clears it to transparent.
    pixels_.assign(pixelCount(width_, height_), Color32{0, 0, 0, 0});
    created_ = true;
    touch();
    return true;
}

void RenderTexture::release() {
    // clear() alone would keep the capacity; shrink_to_fit() asks for the memory back.
    pixels_.clear();
    pixels_.shrink_to_fit();
    created_ = false;
    touch();
}

std::shared_ptr<RenderTexture> RenderTexture::active() {
    return activeTarget().lock();
}

void RenderTexture::setActive(const std::shared_ptr<RenderTexture>& target) {
    // The target gets its pixels before it becomes active; null leaves no target active.
    if (target) target->ensureCreated();
    activeTarget() = target;
}

}  // namespace brindle
