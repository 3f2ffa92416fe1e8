/*
 * Turns placed text into textured quads and mirrors the glyph atlas in GPU textures. append()
 * chooses the size, gets the cached layout, places its glyphs in the atlas and emits quads,
 * uploading a page the first time one of its glyphs is drawn. Glyphs added later to an uploaded
 * page reach the GPU in uploadChangedPages(), so that call has to come after the frame's last
 * append() and before drawing.
 */
#include "desktop/bindings/player/text_quads.hpp"

#include "base/log.hpp"

namespace brindle::player {

TextQuads::TextQuads(gl::GpuDevice& device, text::FontLibrary& fonts)
    : device_(device), fonts_(fonts), layouts_(fonts), bestFit_(layouts_) {}

// The textures go back to the device here, so the device must outlive this object.
TextQuads::~TextQuads() {
    for (Page& page : pages_) device_.destroyTexture(page.texture);
}

// Grows the list up to the index asked for. A page whose upload failed is still marked as not
// uploaded, so the next glyph on it tries again.
gl::TextureHandle TextQuads::pageTexture(int index) {
    const auto slot = static_cast<size_t>(index);
    if (slot >= pages_.size()) pages_.resize(slot + 1);
    if (!pages_[slot].uploaded) upload(index);
    return pages_[slot].texture;
}

void TextQuads::uploadChangedPages() {
    const text::GlyphAtlas& atlas = fonts_.atlas();
    // The two counts can differ: pages are added here only when drawn, so the loop stops at the
    // shorter one.
    for (int index = 0; index < static_cast<int>(pages_.size()) && index < atlas.pageCount(); ++index) {
        const Page& page = pages_[static_cast<size_t>(index)];
        if (page.uploaded && page.revision != atlas.pageRevision(index)) upload(index);
    }
}

void TextQuads::upload(int index) {
    Page& page = pages_[static_cast<size_t>(index)];
    const text::GlyphAtlas& atlas = fonts_.atlas();
    const text::AlphaImage& image = atlas.page(index);
    // Uploaded top row first, as the atlas keeps it: region v values count from the top.
    if (const gl::GpuTexture* existing = device_.texture(page.texture);
        existing && existing->width == image.width && existing->height == image.height) {
        // Updating in place keeps the handle, so quads already built with it show the new glyphs.
        if (Status<> updated = device_.updateTexture(page.texture, image.pixels); !updated) {
            logError("glyph atlas page " + std::to_string(index) +
                     " could not be updated: " + updated.error().message);
        }
    } else {
        device_.destroyTexture(page.texture);
        Result<gl::TextureHandle> made = device_.createTexture({.width = image.width,
                                                                .height = image.height,
                                                                .format = gl::TextureFormat::R8,
                                                                .pixels = image.pixels});
        if (!made) {
            logError("glyph atlas page " + std::to_string(index) +
                     " cannot be uploaded: " + made.error().message);
            // Leaves an empty handle, which append() takes as a sign to skip the glyph.
            page = {};
            return;
        }
        page.texture = made.value();
    }
    page.revision = atlas.pageRevision(index);
    page.uploaded = true;
}

AppendedText TextQuads::append(std::vector<gl::UiQuad>& out, std::string_view displayText,
                               const TextPlacement& placement) {
    // With nothing to draw, the defaults say that the text fits and has size 0.
    if (displayText.empty() || placement.style.sizePx <= 0) return {};
    text::TextStyle style = placement.style;
    if (placement.bestFitMinSizePx > 0)
        style.sizePx = bestFit_.size(displayText, style, placement.layout, placement.bestFitMinSizePx,
                                     placement.lineSpacing);
    const text::TextLayout& layout = layouts_.layout(displayText, style, placement.layout);
    // Judged on the whole layout before any line is left out below, so truncated text is reported
    // as not fitting.
    const AppendedText appended{.missingGlyphs = layout.missing.size(),
                                .fits = text::fitsBox(layout, placement.layout, placement.lineSpacing),
                                .sizePx = style.sizePx};
    const text::GlyphPlacement glyphs = fonts_.placeGlyphs(layout);
    for (size_t lineIndex = 0; lineIndex < layout.lines.size(); ++lineIndex) {
        const text::LayoutLine& line = layout.lines[lineIndex];
        const float extra = (placement.lineSpacing - 1.0f) * line.height * static_cast<float>(lineIndex);
        // Lines are dropped whole, above the box as well as below it, with a small tolerance for
        // rounding. A box height of zero sets no limit.
        if (placement.truncateLines && placement.layout.height > 0 &&
            (line.top + extra < -text::kFitTolerancePx ||
             line.top + extra + line.height > placement.layout.height + text::kFitTolerancePx)) {
            continue;
        }
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount && g < layout.glyphs.size();
             ++g) {
            const std::optional<text::AtlasRegion>& region = glyphs.regions[g];
            if (!region || region->width <= 0 || region->height <= 0) continue;
            const gl::TextureHandle texture = pageTexture(region->page);
            if (!texture) continue;
            const text::PositionedGlyph& glyph = layout.glyphs[g];
            // y grows downwards, so the bearing is subtracted to raise the top edge: box 100,
            // glyph 30 and bearing 12 give 118.
            const Rect rect{placement.box.x + glyph.x + static_cast<float>(region->bearingX),
                            placement.box.y + glyph.y + extra - static_cast<float>(region->bearingY),
                            static_cast<float>(region->width), static_cast<float>(region->height)};
            // The quad's top edge shows uv.y + uv.height: the region's top row, v0.
            out.push_back({.rect = rect,
                           .texture = texture,
                           .color = placement.color,
                           .uv = {region->u0, region->v1, region->u1 - region->u0, region->v0 - region->v1},
                           .glyphAtlas = true});
        }
    }
    return appended;
}

}  // namespace brindle::player
