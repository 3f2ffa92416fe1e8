// Interface text as glyph quads: lays a label out with brindle_text (through a LayoutCache, so an
// unchanged label is shaped once), shrinks it to fit its box when asked, places its glyphs in the
// atlas and keeps the atlas pages uploaded as one-channel textures.
//
// Text arrives in display order (right-to-left labels are shaped, and broken into lines, before
// they reach here) and is drawn as given. When the atlas is cleared to make room, regions handed out earlier
// in the frame are stale: atlasGeneration() changes, and the caller builds its quads again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "desktop/backends/gl/frame_description.hpp"
#include "desktop/backends/gl/gpu_device.hpp"
#include "desktop/backends/text/text.hpp"

namespace brindle::player {

struct TextPlacement {
    Rect box{};  // pixels from the top-left of the screen
    text::TextStyle style{};
    text::TextBox layout{};
    Color color = Color::white();
    float lineSpacing = 1.0f;
    bool truncateLines = false;  // lines that do not fit the box height are left out
    float bestFitMinSizePx = 0;  // > 0: shrink from style.sizePx down to this until the text fits
};

// What one append drew.
struct AppendedText {
    size_t missingGlyphs = 0;  // characters no font has
    bool fits = true;          // all of the text inside the box: no line cut, left out or overflowing
    float sizePx = 0;          // the size it was drawn at
};

class TextQuads {
  public:
    TextQuads(gl::GpuDevice& device, text::FontLibrary& fonts);
    ~TextQuads();
    TextQuads(const TextQuads&) = delete;
    TextQuads& operator=(const TextQuads&) = delete;

    // Appends one quad per visible glyph.
    AppendedText append(std::vector<gl::UiQuad>& out, std::string_view displayText,
                        const TextPlacement& placement);
    // The layout of a text, as append() would place it (kept for the next append of it).
    const text::TextLayout& layout(std::string_view displayText, const text::TextStyle& style,
                                   const text::TextBox& box) {
        return layouts_.layout(displayText, style, box);
    }
    // Uploads the atlas pages that gained glyphs; call once the frame's text is placed.
    void uploadChangedPages();
    std::uint64_t atlasGeneration() const { return fonts_.atlas().generation(); }
    text::FontLibrary& fonts() { return fonts_; }

  private:
    gl::TextureHandle pageTexture(int page);
    void upload(int page);

    struct Page {
        gl::TextureHandle texture{};
        std::uint64_t revision = 0;
        bool uploaded = false;
    };
    gl::GpuDevice& device_;
    text::FontLibrary& fonts_;
    text::LayoutCache layouts_;
    text::BestFit bestFit_;
    std::vector<Page> pages_;
};

}  // namespace brindle::player
