// The font engine: font families made of fallback chains of system fonts, text layout with
// HarfBuzz, glyph rasterisation with FreeType into a coverage atlas. Implements `TextMeasure`
// for the right-to-left word wrap. Main thread only: faces are switched between sizes in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "font_sources.hpp"
#include "glyph_atlas.hpp"
#include "pixel_image.hpp"
#include "text_layout.hpp"
#include "text_measure.hpp"
#include "text_style.hpp"

namespace brindle::text {

class FontFace;
class FreeTypeLibrary;
struct ChainFace;

struct TextLimits {
    std::size_t maxCodePoints = 16384;  // longer texts are laid out up to here
    float minSizePx = 1.0f;
    float maxSizePx = 512.0f;
};

struct FontLibraryConfig {
    std::vector<std::filesystem::path> searchDirectories = defaultFontDirectories();
    std::vector<FontFamilyDefinition> families = defaultFontFamilies();  // the first is the default
    AtlasConfig atlas{};
    TextLimits limits{};
    std::function<void(const std::string&)> warn{};  // run-time problems (unknown family, full atlas)
};

class FontLibrary;

struct FontLibraryLoad {
    std::unique_ptr<FontLibrary> library{};  // null when no family could be built
    std::vector<std::string> warnings{};     // fonts that were not found or did not open
    std::string error{};
};

// Atlas regions for the glyphs of a layout, in the same order; a glyph without a region has
// no pixels to draw or could not be rasterised.
struct GlyphPlacement {
    std::vector<std::optional<AtlasRegion>> regions{};
    std::uint64_t atlasGeneration = 0;
    bool complete = true;  // false when the atlas could not hold every glyph of the layout
};

struct ImageTextOptions {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    Rgba8 colour{0, 0, 0, 255};
};

class FontLibrary final : public TextMeasure {
  public:
    static FontLibraryLoad load(FontLibraryConfig config = {});
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    float advanceWidth(std::string_view utf8, const TextStyle& style) override;

    TextLayout layoutText(std::string_view utf8, const TextStyle& style, const TextBox& box = {});

    // Rasterises what is not in the atlas yet. If the atlas fills up it is cleared once and
    // filled with this layout's glyphs, so regions from earlier calls must then be asked again
    // (`atlasGeneration` changes).
    GlyphPlacement placeGlyphs(const TextLayout& layout);

    // The text drawn in `colour` on a transparent picture, laid out in a box of the picture's size.
    RgbaImage renderToImage(std::string_view utf8, const TextStyle& style, int width, int height,
                            const ImageTextOptions& options = {});

    const GlyphAtlas& atlas() const { return atlas_; }
    const std::string& defaultFamily() const;
    bool hasFamily(std::string_view name) const;
    // The font file a face id of a `PositionedGlyph` refers to.
    std::filesystem::path faceFile(std::uint32_t faceId) const;

  private:
    struct Family {
        std::string name;
        std::vector<ChainFace> regular;
        std::vector<ChainFace> bold;
    };

    explicit FontLibrary(FontLibraryConfig config);
    std::optional<std::uint32_t> openFace(const FontFileRef& ref, const FontFileIndex& index,
                                          std::vector<std::string>& warnings);
    const Family& familyFor(const std::string& name);
    std::int32_t sizeFor(const TextStyle& style) const;
    void warn(const std::string& message) const;

    FontLibraryConfig config_;
    std::unique_ptr<FreeTypeLibrary> freeType_;  // declared before the faces: destroyed after them
    std::vector<std::unique_ptr<FontFace>> faces_{};
    std::vector<Family> families_{};
    std::set<std::string, std::less<>> warnedFamilies_{};
    GlyphAtlas atlas_;
};

}  // namespace brindle::text
