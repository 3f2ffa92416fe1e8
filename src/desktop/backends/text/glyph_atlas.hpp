// Glyph bitmaps packed into square 8-bit coverage pages, for a renderer to upload as
// single-channel textures. Packing is by shelves (rows as tall as their tallest glyph). When
// every page is full a new page is opened, up to `maxPages`; after that the owner clears the
// atlas and starts again, which `generation()` reports so cached regions can be dropped.
// Pages change only by insertion; `pageRevision` says when a page must be uploaded again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "pixel_image.hpp"

namespace brindle::text {

struct GlyphKey {
    std::uint32_t face = 0;   // the font library's face id
    std::uint32_t glyph = 0;  // glyph index in that face
    std::int32_t size26_6 = 0;
    bool embolden = false;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& key) const;
};

struct AtlasRegion {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the page, y from the top row
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;     // the same rectangle in 0..1 texture units
    int bearingX = 0;  // from the pen position on the baseline to the bitmap's left column
    int bearingY = 0;  // from the baseline up to the bitmap's top row
};

struct AtlasConfig {
    int pageSize = 1024;
    int maxPages = 4;
    int padding = 1;  // empty pixels around each glyph so filtering does not bleed
};

class GlyphAtlas {
  public:
    explicit GlyphAtlas(AtlasConfig config = {});

    const AtlasRegion* find(const GlyphKey& key) const;

    // Copies the bitmap into a page. Empty when the atlas is full or the bitmap could never
    // fit in a page. An empty bitmap (a space) takes no room.
    std::optional<AtlasRegion> insert(const GlyphKey& key, const AlphaImage& bitmap, int bearingX,
                                      int bearingY);

    void clear();

    // Whether a bitmap of this size fits in an empty page (a glyph larger than a page never will).
    bool fitsInAPage(int width, int height) const;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const AlphaImage& page(int index) const { return pages_[static_cast<std::size_t>(index)].image; }
    std::uint64_t pageRevision(int index) const { return pages_[static_cast<std::size_t>(index)].revision; }
    std::uint64_t generation() const { return generation_; }
    std::size_t glyphCount() const { return regions_.size(); }

  private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };
    struct Page {
        AlphaImage image{};
        std::vector<Shelf> shelves{};
        int nextShelfY = 0;
        std::uint64_t revision = 0;
    };
    struct Slot {
        int page, x, y;
    };

    std::optional<Slot> allocate(int width, int height);
    std::optional<Slot> allocateInPage(int pageIndex, int width, int height);
    void addPage();

    AtlasConfig config_;
    std::vector<Page> pages_{};
    std::unordered_map<GlyphKey, AtlasRegion, GlyphKeyHash> regions_{};
    std::uint64_t generation_ = 0;
};

}  // namespace brindle::text
