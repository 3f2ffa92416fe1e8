/*
 * Finds the font size at which a text fits its box by laying it out at trial sizes and checking
 * every line against the box edges. A request is first looked up among the earlier answers; only a
 * miss starts a search, which tries the full size and then halves the range of whole-pixel steps
 * down to the minimum.
 */
#include "best_fit.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace brindle::text {

bool fitsBox(const TextLayout& layout, const TextBox& box, float lineSpacing) {
    if (layout.truncated || layout.wordSplit) return false;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const LayoutLine& line = layout.lines[i];
        if (box.width > 0.0f &&
            (line.x < -kFitTolerancePx || line.x + line.width > box.width + kFitTolerancePx))
            return false;
        const float top = line.top + (lineSpacing - 1.0f) * line.height * static_cast<float>(i);
        if (box.height > 0.0f && (top < -kFitTolerancePx || top + line.height > box.height + kFitTolerancePx))
            return false;
    }
    return true;
}

std::size_t BestFit::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<std::string>{}(key.text);
    // The shifts make the result depend on order, so swapping box width and height normally gives
    // another hash. Box fields left out here only cause collisions, which the key's operator==
    // resolves.
    const auto mix = [&h](std::size_t value) { h ^= value + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(key.style.family));
    mix(std::hash<float>{}(key.style.sizePx));
    mix(key.style.bold ? 1u : 0u);
    mix(std::hash<float>{}(key.box.width));
    mix(std::hash<float>{}(key.box.height));
    mix(std::hash<float>{}(key.minSizePx));
    mix(std::hash<float>{}(key.lineSpacing));
    return h;
}

BestFit::BestFit(LayoutCache& layouts, std::size_t capacity)
    : layouts_(layouts), capacity_(std::max<std::size_t>(capacity, 1)) {}

float BestFit::size(std::string_view utf8, const TextStyle& style, const TextBox& box, float minSizePx,
                    float lineSpacing) {
    // A minimum above the style's own size is lowered to that size, so the step count in search
    // cannot go negative.
    Key key{std::string(utf8), style, box, std::min(minSizePx, style.sizePx), lineSpacing};
    if (const auto found = sizes_.find(key); found != sizes_.end()) return found->second;
    const float fitted = search(key);
    // Labels change rarely: forgetting everything now and then keeps the table small and simple.
    if (sizes_.size() >= capacity_) sizes_.clear();
    sizes_.emplace(std::move(key), fitted);
    return fitted;
}

// Sizes shrink in whole pixels from the largest; fitting only gets easier as the text gets
// smaller, so the steps are searched by halving.
float BestFit::search(const Key& key) {
    const auto fits = [&](float sizePx) {
        TextStyle style = key.style;
        style.sizePx = sizePx;
        return fitsBox(layouts_.layout(key.text, style, key.box), key.box, key.lineSpacing);
    };
    const float largest = key.style.sizePx;
    if (fits(largest)) return largest;
    // From 20.5 down to 12 there are 8 steps: step 7 is 13.5, and step 8 is the minimum 12 itself,
    // not 12.5.
    const int steps = static_cast<int>(std::floor(largest - key.minSizePx));
    const auto sizeAt = [&](int step) {
        return step >= steps ? key.minSizePx : largest - static_cast<float>(step);
    };
    int fitting = steps;  // the minimum: used when nothing fits
    int failing = 0;
    // Step `failing` is known not to fit; `fitting` either fits or is the untested minimum. With 8
    // steps and 16.5 px the largest that fits, 4 fits, 2 and 3 fail, and step 4 is returned.
    while (fitting - failing > 1) {
        const int middle = failing + (fitting - failing) / 2;
        if (fits(sizeAt(middle)))
            fitting = middle;
        else
            failing = middle;
    }
    return sizeAt(fitting);
}

}  // namespace brindle::text
