// Text: a label of the interface — the string, and how it is set (font, size, style, alignment,
// wrapping, line spacing). The text backend lays it out from style(); nothing here measures glyphs.
// A label with best fit shrinks from its font size, down to its minimum size, until its text fits
// its rectangle; at the minimum it is drawn as far as it goes.
//
// A right-to-left label keeps its text as it is read (logical order) beside the one-line display
// form that text() gives: a label that wraps is broken into lines from the logical text, and each
// line is then put in display order, so its top line holds the start of the text.
#pragma once

#include <memory>
#include <string>

#include "platform/class_builder_fwd.hpp"
#include "platform/enum_names.hpp"
#include "platform/font.hpp"
#include "platform/ui_graphic.hpp"
#include "platform/ui_text_anchor.hpp"

namespace brindle {
enum class RtlDigits;  // rtl_shaper.hpp
}

namespace brindle::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Everything that decides how a string is laid out, for measuring and drawing it.
struct TextStyle {
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
};

class Text final : public Graphic {
  public:
    std::string text() const { return text_; }
    // A text of no known direction, drawn as given.
    void setText(std::string t) {
        text_ = std::move(t);
        logical_.clear();
    }
    // A right-to-left text: `logical` as it is read, `shown` its display form on one line (shaped
    // with `digits`, which the lines of a wrapped label are shaped with too).
    void setRightToLeftText(std::string logical, std::string shown, RtlDigits digits) {
        text_ = std::move(shown);
        logical_ = std::move(logical);
        digits_ = digits;
    }
    // Empty unless the text was set right-to-left.
    const std::string& logicalText() const { return logical_; }
    RtlDigits rightToLeftDigits() const { return digits_; }
    std::shared_ptr<Font> font() const { return style_.font; }
    void setFont(std::shared_ptr<Font> f) { style_.font = std::move(f); }
    int fontSize() const { return style_.fontSize; }
    void setFontSize(int s) { style_.fontSize = s; }
    FontStyle fontStyle() const { return style_.fontStyle; }
    void setFontStyle(FontStyle s) { style_.fontStyle = s; }
    TextAnchor alignment() const { return style_.alignment; }
    void setAlignment(TextAnchor a) { style_.alignment = a; }
    HorizontalWrapMode horizontalOverflow() const { return style_.horizontalOverflow; }
    void setHorizontalOverflow(HorizontalWrapMode m) { style_.horizontalOverflow = m; }
    VerticalWrapMode verticalOverflow() const { return style_.verticalOverflow; }
    void setVerticalOverflow(VerticalWrapMode m) { style_.verticalOverflow = m; }
    float lineSpacing() const { return style_.lineSpacing; }
    void setLineSpacing(float s) { style_.lineSpacing = s; }
    bool richText() const { return style_.richText; }
    void setRichText(bool r) { style_.richText = r; }
    bool resizeTextForBestFit() const { return style_.resizeTextForBestFit; }
    void setResizeTextForBestFit(bool b) { style_.resizeTextForBestFit = b; }
    int resizeTextMinSize() const { return style_.resizeTextMinSize; }
    void setResizeTextMinSize(int s) { style_.resizeTextMinSize = s; }

    const TextStyle& style() const { return style_; }

    static void describe(ClassBuilder<Text>& c);

  private:
    std::string text_;
    std::string logical_;
    RtlDigits digits_{};
    TextStyle style_;
};

}  // namespace brindle::ui

namespace brindle {
template <>
struct EnumNames<ui::FontStyle> {
    static constexpr std::pair<ui::FontStyle, const char*> values[] = {
        {ui::FontStyle::Normal, "Normal"},
        {ui::FontStyle::Bold, "Bold"},
        {ui::FontStyle::Italic, "Italic"},
        {ui::FontStyle::BoldAndItalic, "BoldAndItalic"}};
};
template <>
struct EnumNames<ui::HorizontalWrapMode> {
    static constexpr std::pair<ui::HorizontalWrapMode, const char*> values[] = {
        {ui::HorizontalWrapMode::Wrap, "Wrap"}, {ui::HorizontalWrapMode::Overflow, "Overflow"}};
};
template <>
struct EnumNames<ui::VerticalWrapMode> {
    static constexpr std::pair<ui::VerticalWrapMode, const char*> values[] = {
        {ui::VerticalWrapMode::Truncate, "Truncate"}, {ui::VerticalWrapMode::Overflow, "Overflow"}};
};
}  // namespace brindle
