/*
 * Flattens the scene's canvases and the immediate-mode commands into one list of quads. build()
 * runs buildOnce(), which walks the root canvases by sorting order and then appends the commands,
 * so these come last. On the way it fills labels_ and commands_ with each text's box, fit and
 * range of quads; the ranges are indices into the caller's list and hold only while that list is
 * unchanged. Glyphs come from a shared atlas that may be cleared during a pass, which is why a
 * pass can be repeated and resets its records first.
 */
#include "desktop/bindings/player/interface_builder.hpp"

#include <algorithm>
#include <cmath>

#include "desktop/bindings/player/rich_text.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/scene.hpp"
#include "platform/screen.hpp"
#include "platform/transform.hpp"
#include "platform/ui_rect_transform.hpp"

namespace brindle::player {

namespace {

// The limits lie midway between 0, 0.5 and 1, so a fraction of exactly 0.5 is centred despite
// small rounding errors.
text::HorizontalAlign horizontalOf(ui::TextAnchor anchor) {
    const float x = ui::anchorFraction(anchor).x;
    return x < 0.25f   ? text::HorizontalAlign::Left
           : x < 0.75f ? text::HorizontalAlign::Centre
                       : text::HorizontalAlign::Right;
}

// The fraction counts downwards: below 0.25 is the top of the box.
text::VerticalAlign verticalOf(ui::TextAnchor anchor) {
    const float y = ui::anchorFraction(anchor).y;
    return y < 0.25f   ? text::VerticalAlign::Top
           : y < 0.75f ? text::VerticalAlign::Middle
                       : text::VerticalAlign::Bottom;
}

// The largest rectangle of the sprite's aspect centred in `rect`.
Rect fitAspect(Rect rect, float aspect) {
    // Without a usable aspect or height the divisions below make no sense, so the rectangle is
    // kept whole.
    if (aspect <= 0 || rect.height <= 0) return rect;
    if (rect.width / rect.height > aspect) {
        // Too wide: 200 x 100 at aspect 1 becomes 100 x 100, moved right by 50.
        const float width = rect.height * aspect;
        return {rect.x + (rect.width - width) / 2, rect.y, width, rect.height};
    }
    // Too tall: 100 x 200 at aspect 1 becomes 100 x 100, moved down by 50.
    const float height = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - height) / 2, rect.width, height};
}

// The immediate-mode skin: dark translucent boxes, white labels.
constexpr Color kBoxColor{0.1f, 0.1f, 0.12f, 0.8f};
// Replaces the box colour for a command marked hot.
constexpr Color kHotBoxColor{0.25f, 0.25f, 0.3f, 0.9f};
// Pixels at a scale of 1; guiPlacement() multiplies and rounds it.
constexpr float kGuiTextSize = 16.0f;

}  // namespace

// Turns a rectangle measured from the bottom into one measured from the top: on a 600 pixel high
// screen, y 50 with height 100 becomes y 450.
Rect InterfaceBuilder::topLeft(Rect r) const {
    return {r.x, static_cast<float>(screenHeight_) - (r.y + r.height), r.width, r.height};
}

void InterfaceBuilder::build(std::vector<gl::UiQuad>& out, const std::vector<Gui::DrawCommand>& gui,
                             int /*screenWidth*/, int screenHeight) {
    // Must be set before buildOnce(), since topLeft() reads it for each element.
    screenHeight_ = screenHeight;
    // The list may already hold the caller's quads; a second pass discards only what was added
    // from here on.
    const size_t first = out.size();
    const uint64_t generation = text_ ? text_->atlasGeneration() : 0;
    buildOnce(out, gui);
    // The atlas was cleared to make room part-way: earlier glyph regions are stale, so the
    // interface is built again from the refilled atlas (a second clear cannot follow at once).
    if (text_ && text_->atlasGeneration() != generation) {
        out.resize(first);
        buildOnce(out, gui);
    }
    // Comes after the last pass, so the device gets the glyphs that the final quads refer to.
    if (text_) text_->uploadChangedPages();
}

void InterfaceBuilder::buildOnce(std::vector<gl::UiQuad>& out, const std::vector<Gui::DrawCommand>& gui) {
    // Cleared on each pass, otherwise a repeated one would count glyphs twice and keep ranges of
    // discarded quads.
    missing_ = 0;
    labels_.clear();
    commands_.clear();
    std::vector<ui::Canvas*> canvases;
    for (ui::Canvas* canvas : findObjectsOfType<ui::Canvas>()) {
        // Nested canvases are reached through their root by addTree(); listing them here as well
        // would add their contents twice. They share the root's place in the order and its scale.
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvases.push_back(canvas);
    }
    // Stable, so canvases with equal sorting orders stay in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](const ui::Canvas* a, const ui::Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    for (ui::Canvas* canvas : canvases) addTree(out, canvas->gameObject(), canvas->scaleFactor());
    for (const Gui::DrawCommand& command : gui) addGuiCommand(out, command);
}

// Adds an object's own quads before its children's, so children come later in the list. An
// inactive object drops its whole subtree, while a disabled component drops only itself.
void InterfaceBuilder::addTree(std::vector<gl::UiQuad>& out, GameObject& object, float scale) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<const ui::Image*>(component.get())) addImage(out, *image);
        if (auto* raw = dynamic_cast<const ui::RawImage*>(component.get())) addRawImage(out, *raw);
        if (auto* label = dynamic_cast<const ui::Text*>(component.get())) addText(out, *label, scale);
    }
    for (Transform* child : object.transform().children()) addTree(out, child->gameObject(), scale);
}

void InterfaceBuilder::addImage(std::vector<gl::UiQuad>& out, const ui::Image& image) {
    const ui::RectTransform* rect = image.rectTransform();
    if (!rect) return;
    Rect box = topLeft(rect->screenRect());
    gl::UiQuad quad{.rect = box, .color = image.color()};
    // Without a sprite or its texture the quad stays a plain rectangle in the image's colour.
    if (const std::shared_ptr<Sprite>& sprite = image.sprite(); sprite && sprite->texture()) {
        quad.texture = cache_.texture(std::static_pointer_cast<Texture>(sprite->texture()));
        quad.uv = sprite->uvRect();
        // The height check keeps the aspect's division from dividing by zero.
        if (image.preserveAspect() && sprite->rect().height > 0)
            quad.rect = fitAspect(box, sprite->rect().width / sprite->rect().height);
    }
    out.push_back(quad);
}

void InterfaceBuilder::addRawImage(std::vector<gl::UiQuad>& out, const ui::RawImage& image) {
    const ui::RectTransform* rect = image.rectTransform();
    if (!rect) return;
    out.push_back({.rect = topLeft(rect->screenRect()),
                   .texture = cache_.texture(image.texture()),
                   .color = image.color(),
                   .uv = image.uvRect()});
}

void InterfaceBuilder::addText(std::vector<gl::UiQuad>& out, const ui::Text& label, float scale) {
    const ui::RectTransform* rect = label.rectTransform();
    if (!text_ || !rect) return;
    // Tags are removed before the empty check, so a text made of tags alone adds no quads and no
    // label record.
    const std::string shown = label.richText() ? stripRichTextTags(label.text()) : label.text();
    if (shown.empty()) return;
    const Rect box = topLeft(rect->screenRect());
    const ui::TextStyle& style = label.style();
    TextPlacement placement{.box = box,
                            .color = label.color(),
                            .lineSpacing = style.lineSpacing,
                            .truncateLines = style.verticalOverflow == ui::VerticalWrapMode::Truncate};
    // A family the font set does not have leaves the placement's default in force.
    if (style.font && text_->fonts().hasFamily(style.font->family()))
        placement.style.family = style.font->family();
    // Font sizes are in canvas units: 14 at a scale of 1.5 is drawn at 21 pixels.
    placement.style.sizePx = static_cast<float>(style.fontSize) * scale;
    placement.style.bold =
        style.fontStyle == ui::FontStyle::Bold || style.fontStyle == ui::FontStyle::BoldAndItalic;
    placement.layout = {.width = box.width,
                        .height = box.height,
                        .horizontal = horizontalOf(style.alignment),
                        .vertical = verticalOf(style.alignment),
                        .wrap = style.horizontalOverflow == ui::HorizontalWrapMode::Wrap};
    // A minimum below 1 counts as 1 before scaling, so best fit cannot shrink text to nothing.
    if (style.resizeTextForBestFit)
        placement.bestFitMinSizePx = static_cast<float>(std::max(style.resizeTextMinSize, 1)) * scale;
    std::string drawn = shown;
    // Right-to-left text is fitted from its logical order, because its line breaks must be chosen
    // before the letters are put in drawing order.
    if (const std::string& logical = label.logicalText(); !logical.empty() && rightToLeft_) {
        const RightToLeftLabel::Fitted fitted =
            rightToLeft_->fit(label.richText() ? stripRichTextTags(logical) : logical,
                              label.rightToLeftDigits(), style, placement);
        drawn = fitted.shown;
        placement.style.sizePx = fitted.sizePx;
        // The fit above has already settled the size, so append() is given no minimum to shrink
        // towards.
        placement.bestFitMinSizePx = 0;
    }
    const size_t firstQuad = out.size();
    const AppendedText appended = text_->append(out, drawn, placement);
    missing_ += appended.missingGlyphs;
    // Holds a plain pointer to the label, so the record must not be used after the label is
    // destroyed.
    labels_.push_back({.label = &label,
                       .box = box,
                       .fits = appended.fits,
                       .sizePx = appended.sizePx,
                       .firstQuad = firstQuad,
                       .quadCount = out.size() - firstQuad});
}

// 144 dpi gives 1.5; anything at or below 96, including an unknown 0, gives 1.
float InterfaceBuilder::dpiScale() {
    return std::max(1.0f, Screen::dpi() / 96.0f);
}

// The larger scale wins: a dpi scale of 1.5 with boxScale_ 2 gives 2.
float InterfaceBuilder::boxTextScale() const {
    return std::max(dpiScale(), boxScale_);
}

// Only the Box kind is padded and follows boxTextScale(); other kinds use the dpi scale and the
// full rectangle. Kinds other than Label are centred.
TextPlacement InterfaceBuilder::guiPlacement(const Gui::DrawCommand& command) const {
    const bool boxed = command.kind != Gui::DrawCommand::Kind::Label;
    const bool notice = command.kind == Gui::DrawCommand::Kind::Box;
    const float scale = notice ? boxTextScale() : dpiScale();
    const float pad = notice ? kBoxPaddingPx * scale : 0.0f;
    // A box smaller than its padding gets a size of zero, not a negative one.
    const Rect box{command.rect.x + pad, command.rect.y + pad, std::max(command.rect.width - 2 * pad, 0.0f),
                   std::max(command.rect.height - 2 * pad, 0.0f)};
    TextPlacement placement{.box = box, .color = Color::white()};
    // Whole pixels: a right-to-left text is broken into lines at the size a label would have.
    placement.style.sizePx = std::round(kGuiTextSize * scale);
    placement.layout = {.width = box.width,
                        .height = box.height,
                        .horizontal = boxed ? text::HorizontalAlign::Centre : text::HorizontalAlign::Left,
                        .vertical = boxed ? text::VerticalAlign::Middle : text::VerticalAlign::Top};
    return placement;
}

// Measures with the placement that addGuiCommand() later draws with, so both use the same size and
// padding. The rectangle's height of 0 does not matter here, as only the width limits the lines.
InterfaceBuilder::BoxText InterfaceBuilder::boxText(const std::string& text, bool rightToLeft,
                                                    float mostWidth) {
    const TextPlacement placement =
        guiPlacement({.kind = Gui::DrawCommand::Kind::Box, .rect = {0, 0, mostWidth, 0}, .text = {}});
    BoxText box{.shown = text, .size = {}};
    if (rightToLeft) {
        ui::TextStyle style;
        style.fontSize = static_cast<int>(placement.style.sizePx);
        box.shown =
            RtlShaper::current().shapeWrapped(text, placement.layout.width, style, RtlDigits::Western, true);
    }
    // With no text renderer or nothing to show the size stays zero, and the caller has to apply
    // its own minimum.
    if (!text_ || box.shown.empty()) return box;
    const text::TextLayout& layout =
        text_->layout(box.shown, placement.style, {.width = placement.layout.width});
    // Its lines break the same at the width of the widest of them; a pixel more absorbs rounding.
    const float padding = 2 * kBoxPaddingPx * boxTextScale();
    box.size = {std::min(mostWidth, layout.contentWidth + 1 + padding), layout.contentHeight + padding};
    return box;
}

// The background goes in before the text, so the glyphs come after it in the list.
void InterfaceBuilder::addGuiCommand(std::vector<gl::UiQuad>& out, const Gui::DrawCommand& command) {
    DrawnCommand drawn{.box = command.rect, .firstQuad = out.size()};
    if (command.kind != Gui::DrawCommand::Kind::Label)
        out.push_back({.rect = command.rect, .color = command.hot ? kHotBoxColor : kBoxColor});
    if (text_ && !command.text.empty()) {
        const AppendedText appended = text_->append(out, command.text, guiPlacement(command));
        missing_ += appended.missingGlyphs;
        drawn.fits = appended.fits;
    }
    // Counts the background as well as the glyphs; a Label with no text records zero quads.
    drawn.quadCount = out.size() - drawn.firstQuad;
    commands_.push_back(drawn);
}

}  // namespace brindle::player
