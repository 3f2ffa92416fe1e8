// The interface as quads, drawn after the cameras: every active root ui::Canvas (by sorting
// order, then scene order) with its graphics in depth-first hierarchy order, later ones on top,
// then the immediate-mode Gui draw list of the frame (buttons as boxes with their labels; a box's
// text wrapped inside its padding and centred in it).
//
// ui::Image shows its sprite (or a plain rectangle of its colour), ui::RawImage its texture
// through its uv rectangle, ui::Text its string laid out in the RectTransform's screen rectangle
// at fontSize x the canvas scale (a best-fit label shrinks down to its minimum size x the scale
// until it fits; a right-to-left one that wraps is broken into lines in reading order first, see
// right_to_left_label.hpp). Without fonts (none found at start) labels are left out.
//
// Each build also says what it drew of every label (where, whether all of it fits, which of the
// quads are its glyphs), for checks of the layout that read the frame back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop/backends/gl/frame_description.hpp"
#include "desktop/bindings/player/gpu_asset_cache.hpp"
#include "desktop/bindings/player/right_to_left_label.hpp"
#include "desktop/bindings/player/text_quads.hpp"
#include "platform/game_object.hpp"
#include "platform/gui.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"

namespace brindle::player {

// One label as the last build drew it.
struct DrawnLabel {
    const ui::Text* label = nullptr;
    Rect box{};            // its rectangle in pixels from the top-left of the screen
    bool fits = true;      // all of its text inside the rectangle
    float sizePx = 0;      // the size it was drawn at
    size_t firstQuad = 0;  // its glyphs: quads [firstQuad, firstQuad + quadCount) of the build
    size_t quadCount = 0;
};

// One command of the Gui draw list as the last build drew it.
struct DrawnCommand {
    Rect box{};            // pixels from the top-left of the screen
    bool fits = true;      // all of its text inside the box
    size_t firstQuad = 0;  // its box and its glyphs: quads [firstQuad, firstQuad + quadCount)
    size_t quadCount = 0;
};

class InterfaceBuilder {
  public:
    InterfaceBuilder(GpuAssetCache& cache, TextQuads* text) : cache_(cache), text_(text) {
        if (text) rightToLeft_.emplace(*text);
    }

    // The room between a Gui box's edges and its text, at a box scale of 1.
    static constexpr float kBoxPaddingPx = 8.0f;

    // Gui boxes (the player's own notices) are drawn at this scale, the scene's interface's, from
    // the next build on (at least the screen's dpi scale).
    void setBoxScale(float scale) { boxScale_ = scale; }
    // `gui` is drawn after the scene's canvases, in its order.
    void build(std::vector<gl::UiQuad>& out, const std::vector<Gui::DrawCommand>& gui, int screenWidth,
               int screenHeight);
    // A text for a Gui box at most `mostWidth` wide: as it is drawn (a right-to-left one broken
    // into lines while in logical order, then each line put in display order, so that its top
    // line holds the start of the text) and the size of the box that shows all of it (0 x 0
    // without fonts).
    struct BoxText {
        std::string shown;
        Vec2 size;
    };
    BoxText boxText(const std::string& text, bool rightToLeft, float mostWidth);
    // Characters of the last build that no font could draw.
    size_t missingGlyphs() const { return missing_; }
    // The labels of the last build with text to show, in drawing order.
    const std::vector<DrawnLabel>& drawnLabels() const { return labels_; }
    // The commands of the last build's Gui draw list, in its order.
    const std::vector<DrawnCommand>& drawnCommands() const { return commands_; }

  private:
    void buildOnce(std::vector<gl::UiQuad>& out, const std::vector<Gui::DrawCommand>& gui);
    void addTree(std::vector<gl::UiQuad>& out, GameObject& object, float scale);
    void addImage(std::vector<gl::UiQuad>& out, const ui::Image& image);
    void addRawImage(std::vector<gl::UiQuad>& out, const ui::RawImage& image);
    void addText(std::vector<gl::UiQuad>& out, const ui::Text& label, float scale);
    void addGuiCommand(std::vector<gl::UiQuad>& out, const Gui::DrawCommand& command);
    // Where and how a Gui command's text is laid out.
    TextPlacement guiPlacement(const Gui::DrawCommand& command) const;
    static float dpiScale();
    float boxTextScale() const;
    // A screen rectangle (pixels from the bottom-left) as the quads want it (from the top-left).
    Rect topLeft(Rect screenRect) const;

    GpuAssetCache& cache_;
    TextQuads* text_;
    std::optional<RightToLeftLabel> rightToLeft_;
    int screenHeight_ = 0;
    float boxScale_ = 1.0f;
    size_t missing_ = 0;
    std::vector<DrawnLabel> labels_;
    std::vector<DrawnCommand> commands_;
};

}  // namespace brindle::player
