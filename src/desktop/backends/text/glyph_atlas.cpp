/*
 * Packs coverage bitmaps into square pages and remembers where each key went. `insert` checks that
 * the bitmap can fit a page, takes a slot from an existing or new page, copies the rows and stores
 * the region that `find` later returns. Space is not freed one glyph at a time: `clear` drops
 * pages and regions together and moves the generation on.
 */
#include "glyph_atlas.hpp"

#include <algorithm>

namespace brindle::text {

std::size_t GlyphKeyHash::operator()(const GlyphKey& key) const {
    std::uint64_t h = key.face;
    h = h * 1000003u ^ key.glyph;
    // Goes through an unsigned 32-bit type so that a negative size would not sign-extend over the
    // upper half of the hash.
    h = h * 1000003u ^ static_cast<std::uint32_t>(key.size26_6);
    h = h * 1000003u ^ (key.embolden ? 1u : 0u);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

GlyphAtlas::GlyphAtlas(AtlasConfig config) : config_(config) {
    // With these limits even the smallest page at the largest padding keeps 64 - 2 * 8 = 48 usable
    // pixels.
    config_.pageSize = std::clamp(config_.pageSize, 64, 8192);
    config_.maxPages = std::max(config_.maxPages, 1);
    config_.padding = std::clamp(config_.padding, 0, 8);
}

const AtlasRegion* GlyphAtlas::find(const GlyphKey& key) const {
    const auto found = regions_.find(key);
    return found == regions_.end() ? nullptr : &found->second;
}

bool GlyphAtlas::fitsInAPage(int width, int height) const {
    // Padding is kept on both sides: a 1024-pixel page with padding 1 takes bitmaps up to 1022
    // pixels.
    const int limit = config_.pageSize - 2 * config_.padding;
    return width <= limit && height <= limit;
}

void GlyphAtlas::clear() {
    pages_.clear();
    regions_.clear();
    ++generation_;
}

void GlyphAtlas::addPage() {
    Page page;
    page.image.width = config_.pageSize;
    page.image.height = config_.pageSize;
    page.image.pixels.assign(
        static_cast<std::size_t>(config_.pageSize) * static_cast<std::size_t>(config_.pageSize), 0);
    page.nextShelfY = config_.padding;
    pages_.push_back(std::move(page));
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::allocateInPage(int pageIndex, int width, int height) {
    Page& page = pages_[static_cast<std::size_t>(pageIndex)];
    const int pad = config_.padding;
    // The lowest shelf that is tall enough without wasting more than half its height.
    Shelf* best = nullptr;
    // For a glyph 10 high, shelves 10 to 20 high qualify and the lowest wins; a shelf of 21 is
    // passed over.
    for (Shelf& shelf : page.shelves) {
        const bool fits = shelf.height >= height && shelf.nextX + width + pad <= config_.pageSize;
        if (fits && shelf.height <= height * 2 && (best == nullptr || shelf.height < best->height))
            best = &shelf;
    }
    if (best == nullptr) {
        // Only the height is checked for a new shelf, so the caller must already have checked the
        // width with `fitsInAPage`.
        if (page.nextShelfY + height + pad > config_.pageSize) return std::nullopt;
        page.shelves.push_back({page.nextShelfY, height, pad});
        page.nextShelfY += height + pad;
        best = &page.shelves.back();
    }
    const Slot slot{pageIndex, best->nextX, best->y};
    best->nextX += width + pad;
    return slot;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::allocate(int width, int height) {
    for (int i = 0; i < pageCount(); ++i) {
        if (auto slot = allocateInPage(i, width, height)) return slot;
    }
    // Earlier pages are tried first, so gaps left in them still get used before a page is added.
    if (pageCount() >= config_.maxPages) return std::nullopt;
    addPage();
    return allocateInPage(pageCount() - 1, width, height);
}

std::optional<AtlasRegion> GlyphAtlas::insert(const GlyphKey& key, const AlphaImage& bitmap, int bearingX,
                                              int bearingY) {
    if (const AtlasRegion* existing = find(key)) return *existing;
    AtlasRegion region;
    region.bearingX = bearingX;
    region.bearingY = bearingY;
    // A blank glyph is stored as a region of zero size, so `find` hits next time and no page is
    // touched.
    const bool blank = bitmap.width <= 0 || bitmap.height <= 0;
    if (!blank) {
        if (!fitsInAPage(bitmap.width, bitmap.height)) return std::nullopt;
        const std::optional<Slot> slot = allocate(bitmap.width, bitmap.height);
        if (!slot) return std::nullopt;
        // Looked up after `allocate`, because adding a page can move the elements of `pages_`.
        Page& page = pages_[static_cast<std::size_t>(slot->page)];
        for (int row = 0; row < bitmap.height; ++row) {
            const auto source = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width;
            const auto target = page.image.pixels.begin() +
                                static_cast<std::ptrdiff_t>(slot->y + row) * config_.pageSize + slot->x;
            std::copy(source, source + bitmap.width, target);
        }
        ++page.revision;
        const auto size = static_cast<float>(config_.pageSize);
        region.page = slot->page;
        region.x = slot->x;
        region.y = slot->y;
        region.width = bitmap.width;
        region.height = bitmap.height;
        // Texture units run to the outer pixel edges: x 1 and width 10 on a 1024 page give 1/1024
        // and 11/1024.
        region.u0 = static_cast<float>(slot->x) / size;
        region.v0 = static_cast<float>(slot->y) / size;
        region.u1 = static_cast<float>(slot->x + bitmap.width) / size;
        region.v1 = static_cast<float>(slot->y + bitmap.height) / size;
    }
    regions_.emplace(key, region);
    return region;
}

}  // namespace brindle::text
