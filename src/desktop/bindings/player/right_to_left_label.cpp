/*
 * Finds the size and line breaks of a label by shaping and measuring it at falling sizes, and
 * keeps the answer under a text key so that a repeated call returns before any shaping.
 */
#include "desktop/bindings/player/right_to_left_label.hpp"

#include <algorithm>
#include <cmath>

#include "desktop/backends/text/best_fit.hpp"

namespace brindle::player {

std::string RightToLeftLabel::linesAt(const std::string& logical, RtlDigits digits, ui::TextStyle style,
                                      float sizePx, float width) const {
    // Broken at the next whole size up, the lines are no wider at the size they are drawn at.
    style.fontSize = static_cast<int>(std::ceil(sizePx));
    return RtlShaper::current().shapeWrapped(logical, width, style, digits, true);
}

RightToLeftLabel::Fitted RightToLeftLabel::fit(const std::string& logical, RtlDigits digits,
                                               const ui::TextStyle& labelStyle,
                                               const TextPlacement& placement) {
    const text::TextStyle& style = placement.style;
    const text::TextBox& box = placement.layout;
    const float largest = style.sizePx;
    // Capped at the starting size: a minimum of 30 on a 20 px label gives 20. Without best fit
    // both are equal and the loop below runs once.
    const float least =
        placement.bestFitMinSizePx > 0 ? std::min(placement.bestFitMinSizePx, largest) : largest;
    std::string key = logical;
    for (const float number : {static_cast<float>(digits), style.sizePx, least, box.width, box.height,
                               placement.lineSpacing, style.bold ? 1.0f : 0.0f, box.wrap ? 1.0f : 0.0f})
        key += '\x1f' + std::to_string(number);
    key += '\x1f' + style.family;
    if (const auto found = fitted_.find(key); found != fitted_.end()) return found->second;
    const float width = box.wrap ? box.width : 0;

    Fitted fitted;
    // Steps land on whole sizes, then on the minimum: from 17.5 down to 15.2 the tries are 17.5,
    // 17, 16 and 15.2.
    for (float size = largest;;
         size = std::max(least, std::floor(size) < size ? std::floor(size) : size - 1)) {
        fitted = {linesAt(logical, digits, labelStyle, size, width), size};
        text::TextStyle at = style;
        at.sizePx = size;
        // The smallest size is accepted unmeasured, which ends the loop even for text that cannot
        // fit.
        if (size <= least || text::fitsBox(text_.layout(fitted.shown, at, box), box, placement.lineSpacing))
            break;
    }
    // A full cache is emptied whole, so labels still in use are shaped once more.
    if (fitted_.size() >= capacity_) fitted_.clear();
    fitted_.emplace(std::move(key), fitted);
    return fitted;
}

}  // namespace brindle::player
