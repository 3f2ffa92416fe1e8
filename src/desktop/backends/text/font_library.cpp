/*
 * Builds font families from configured files, lays text out with them, and places the glyphs in a
 * shared atlas. Loading opens each face once and gives each family a regular and a bold chain of
 * faces. Drawing a text decodes and lays it out, rasterises the glyphs the atlas lacks, then
 * blends their regions into an image. Face ids, which are positions in faces_, link layouts, atlas
 * keys and faces. Laying out and placing change the shared faces and the atlas, so calls must not
 * overlap.
 */
#include "font_library.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "font_face.hpp"
#include "glyph_rasteriser.hpp"
#include "layout_engine.hpp"
#include "utf8.hpp"

namespace brindle::text {

// The atlas is set up from config_ because the parameter has already been moved from.
FontLibrary::FontLibrary(FontLibraryConfig config)
    : config_(std::move(config)), freeType_(std::make_unique<FreeTypeLibrary>()), atlas_(config_.atlas) {}

// Defined here, where FontFace is complete; members go in reverse order, faces before FreeType.
FontLibrary::~FontLibrary() = default;

void FontLibrary::warn(const std::string& message) const {
    if (config_.warn) config_.warn(message);
}

// Returns the face's position in faces_, opening the file only if no face with the same path and
// index is there. Families naming the same font therefore share its id, and with it its atlas
// entries. Failures become warnings, so that loading can go on with the other fonts.
std::optional<std::uint32_t> FontLibrary::openFace(const FontFileRef& ref, const FontFileIndex& index,
                                                   std::vector<std::string>& warnings) {
    const std::optional<std::filesystem::path> path = index.find(ref.file);
    if (!path) {
        warnings.push_back("font file " + ref.file + " not found in the font folders");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i]->file() == *path && faces_[i]->ftFace()->face_index == ref.faceIndex) {
            return static_cast<std::uint32_t>(i);
        }
    }
    auto opened = FontFace::open(*freeType_, *path, ref.faceIndex);
    if (auto* error = std::get_if<std::string>(&opened)) {
        warnings.push_back(*error);
        return std::nullopt;
    }
    faces_.push_back(std::move(std::get<std::unique_ptr<FontFace>>(opened)));
    return static_cast<std::uint32_t>(faces_.size() - 1);
}

FontLibraryLoad FontLibrary::load(FontLibraryConfig config) {
    FontLibraryLoad result;
    std::unique_ptr<FontLibrary> library(new FontLibrary(std::move(config)));
    if (!library->freeType_->valid()) {
        result.error = "FreeType could not be initialised";
        return result;
    }
    const FontFileIndex index(library->config_.searchDirectories);
    for (const FontFamilyDefinition& definition : library->config_.families) {
        Family family{definition.name, {}, {}};
        for (const FallbackFont& font : definition.chain) {
            const std::optional<std::uint32_t> regular =
                library->openFace(font.regular, index, result.warnings);
            // Without its regular face the whole fallback entry is skipped, even if its bold file
            // exists, so both chains keep the same length and order.
            if (!regular) continue;
            std::optional<std::uint32_t> bold;
            if (font.bold) bold = library->openFace(*font.bold, index, result.warnings);
            // The chains keep raw pointers. They survive growth of faces_, which moves the
            // unique_ptrs but not the faces they own.
            FontFace* regularFace = library->faces_[*regular].get();
            family.regular.push_back({regularFace, *regular, false});
            if (bold) {
                family.bold.push_back({library->faces_[*bold].get(), *bold, false});
            } else {
                // The regular face stands in for the absent bold one, and the flag marks that.
                family.bold.push_back({regularFace, *regular, true});
            }
        }
        if (family.regular.empty()) {
            result.warnings.push_back("font family " + definition.name + " has none of its fonts; left out");
            continue;
        }
        library->families_.push_back(std::move(family));
    }
    // From here on families_ is not empty, which defaultFamily and familyFor rely on when they
    // call front().
    if (library->families_.empty()) {
        result.error = "no font family could be built: none of the configured font files was usable";
        return result;
    }
    result.library = std::move(library);
    return result;
}

// The first family that could be built, which need not be the first one configured.
const std::string& FontLibrary::defaultFamily() const {
    return families_.front().name;
}

bool FontLibrary::hasFamily(std::string_view name) const {
    return std::any_of(families_.begin(), families_.end(), [&](const Family& f) { return f.name == name; });
}

std::filesystem::path FontLibrary::faceFile(std::uint32_t faceId) const {
    return faceId < faces_.size() ? faces_[faceId]->file() : std::filesystem::path{};
}

const FontLibrary::Family& FontLibrary::familyFor(const std::string& name) {
    if (name.empty()) return families_.front();
    for (const Family& family : families_) {
        if (family.name == name) return family;
    }
    // insert reports true only for a name not seen before, so a text drawn every frame with an
    // unknown family warns once.
    if (warnedFamilies_.insert(name).second) {
        warn("font family \"" + name + "\" is unknown; using \"" + defaultFamily() + "\"");
    }
    return families_.front();
}

std::int32_t FontLibrary::sizeFor(const TextStyle& style) const {
    float px = style.sizePx;
    // std::clamp would let NaN through to lround, whose result is then unspecified. Infinities
    // also get the default size, not the nearest limit.
    if (!std::isfinite(px)) px = TextStyle{}.sizePx;
    px = std::clamp(px, config_.limits.minSizePx, config_.limits.maxSizePx);
    // Rounds to the nearest 1/64 pixel: 16.3 px is 1043.2 and becomes 1043.
    return static_cast<std::int32_t>(std::lround(px * 64.0f));
}

TextLayout FontLibrary::layoutText(std::string_view utf8, const TextStyle& style, const TextBox& box) {
    DecodedText decoded = decodeUtf8(utf8);
    bool truncated = false;
    if (decoded.codePoints.size() > config_.limits.maxCodePoints) {
        warn("text of " + std::to_string(decoded.codePoints.size()) + " code points laid out up to " +
             std::to_string(config_.limits.maxCodePoints));
        decoded.codePoints.resize(config_.limits.maxCodePoints);
        decoded.byteOffsets.resize(config_.limits.maxCodePoints);
        truncated = true;
    }
    const Family& family = familyFor(style.family);
    LayoutEngine engine(style.bold ? family.bold : family.regular, sizeFor(style));
    TextLayout layout = engine.layout(decoded, box);
    // fitsBox rejects a truncated layout, so a text cut here does not count as fitting at any
    // size.
    layout.truncated = truncated;
    return layout;
}

// Measures with wrapping off. A text over the code point limit is measured only up to that limit.
float FontLibrary::advanceWidth(std::string_view utf8, const TextStyle& style) {
    TextBox unbounded;
    unbounded.wrap = false;
    return layoutText(utf8, style, unbounded).contentWidth;
}

// Gives each glyph of the layout its atlas region, at the same index, rasterising those not yet
// stored. A glyph that cannot be drawn keeps an empty region; `complete` turns false only when the
// atlas runs out of room.
GlyphPlacement FontLibrary::placeGlyphs(const TextLayout& layout) {
    GlyphPlacement placement;
    // A second attempt starts from an empty atlas: what no longer fits beside older glyphs
    // may still fit on its own.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) atlas_.clear();
        // Clearing the atlas invalidates the regions collected by the first attempt, so the second
        // one starts over for every glyph.
        placement.regions.assign(layout.glyphs.size(), std::nullopt);
        placement.complete = true;
        for (std::size_t i = 0; i < layout.glyphs.size() && placement.complete; ++i) {
            const PositionedGlyph& glyph = layout.glyphs[i];
            // Size and emboldening are part of the key, so one glyph at two sizes takes two
            // entries.
            const GlyphKey key{glyph.face, glyph.glyph, layout.size26_6, glyph.embolden};
            if (const AtlasRegion* cached = atlas_.find(key)) {
                placement.regions[i] = *cached;
                continue;
            }
            if (glyph.face >= faces_.size()) continue;
            const std::optional<RasterGlyph> raster =
                rasteriseGlyph(*faces_[glyph.face], glyph.glyph, layout.size26_6, glyph.embolden);
            // A glyph without a bitmap, or too large for even an empty page, is passed over with
            // `complete` still true, because clearing the atlas would not help it.
            if (!raster || !atlas_.fitsInAPage(raster->bitmap.width, raster->bitmap.height)) continue;
            placement.regions[i] = atlas_.insert(key, raster->bitmap, raster->bearingX, raster->bearingY);
            // An empty result ends the inner loop: the first time this leads to the retry, the
            // second time to the warning below.
            placement.complete = placement.regions[i].has_value();
        }
        if (placement.complete) break;
    }
    // Read after the loop, so it belongs to the atlas as it stands after any clear and insert made
    // here.
    placement.atlasGeneration = atlas_.generation();
    if (!placement.complete) {
        warn("glyph atlas cannot hold the " + std::to_string(layout.glyphs.size()) +
             " glyphs of one text; some are not drawn");
    }
    return placement;
}

namespace {

// Draws one glyph's coverage in a single colour with its top-left corner at (left, top), clipping
// to the image. Colour is stored unmultiplied and only alpha accumulates.
void blendCoverage(RgbaImage& image, const AlphaImage& page, const AtlasRegion& region, int left, int top,
                   Rgba8 colour) {
    for (int row = 0; row < region.height; ++row) {
        const int y = top + row;
        if (y < 0 || y >= image.height) continue;
        for (int column = 0; column < region.width; ++column) {
            const int x = left + column;
            if (x < 0 || x >= image.width) continue;
            const float coverage = static_cast<float>(page.at(region.x + column, region.y + row)) / 255.0f;
            const float source = coverage * static_cast<float>(colour.a) / 255.0f;
            // Skipped pixels keep their old colour, so the empty parts of a glyph's rectangle do
            // not touch what lies beneath.
            if (source <= 0.0f) continue;
            std::uint8_t* pixel =
                image.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                       static_cast<std::size_t>(x)) *
                                          4;
            const float destination = static_cast<float>(pixel[3]) / 255.0f;
            // Alpha 0.5 over 0.5 gives 0.75, so overlapping glyph edges build up without passing
            // 1.
            const float alpha = source + destination * (1.0f - source);
            // Overwriting is enough because renderToImage uses one colour for the whole image.
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            pixel[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
        }
    }
}

}  // namespace

RgbaImage FontLibrary::renderToImage(std::string_view utf8, const TextStyle& style, int width, int height,
                                     const ImageTextOptions& options) {
    constexpr int kMaxSide = 8192;
    RgbaImage image;
    // A negative side becomes 0 and leads to the early return below. The upper limit caps the
    // pixels at 8192 * 8192 * 4 bytes, 256 MiB.
    image.width = std::clamp(width, 0, kMaxSide);
    image.height = std::clamp(height, 0, kMaxSide);
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4,
                        0);
    if (image.pixels.empty()) return image;

    const TextBox box{static_cast<float>(image.width), static_cast<float>(image.height), options.horizontal,
                      options.vertical, options.wrap};
    const TextLayout layout = layoutText(utf8, style, box);
    // The regions refer to the atlas as it is now, so nothing that may clear it can come between
    // this call and the end of the loop.
    const GlyphPlacement placement = placeGlyphs(layout);
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const std::optional<AtlasRegion>& region = placement.regions[i];
        // Glyphs with no region or no width, such as a blank, have nothing to blend.
        if (!region || region->width == 0) continue;
        const int left = static_cast<int>(std::lround(layout.glyphs[i].x)) + region->bearingX;
        // bearingY counts upwards while image rows count downwards: y 20 with bearing 12 puts the
        // top row at 8.
        const int top = static_cast<int>(std::lround(layout.glyphs[i].y)) - region->bearingY;
        blendCoverage(image, atlas_.page(region->page), *region, left, top, options.colour);
    }
    return image;
}

}  // namespace brindle::text
