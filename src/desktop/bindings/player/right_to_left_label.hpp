// The lines of a wrapped right-to-left label: its logical text broken into lines that fit the
// label's width (through the current engine's shaper), each line then put in display order, so
// that the top line holds the start of the text. A best-fit label is tried from its size down to
// its minimum, the lines broken again at each size, until they fit its box.
//
// Each label's answer is kept (a label is drawn every frame and shaped once), up to a bound.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "desktop/bindings/player/text_quads.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/ui_text.hpp"

namespace brindle::player {

class RightToLeftLabel {
  public:
    explicit RightToLeftLabel(TextQuads& text, std::size_t capacity = 256)
        : text_(text), capacity_(capacity) {}

    struct Fitted {
        std::string shown;  // display order, lines separated by "\n"
        float sizePx = 0;   // the size to draw it at
    };
    // `labelStyle`: the label's own (font, weight); `placement`: where and how large it is drawn,
    // with its best-fit minimum (0: no best fit).
    Fitted fit(const std::string& logical, RtlDigits digits, const ui::TextStyle& labelStyle,
               const TextPlacement& placement);

  private:
    std::string linesAt(const std::string& logical, RtlDigits digits, ui::TextStyle style, float sizePx,
                        float width) const;

    TextQuads& text_;
    std::size_t capacity_;
    std::unordered_map<std::string, Fitted> fitted_;
};

}  // namespace brindle::player
