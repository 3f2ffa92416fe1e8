// Labels that shrink to fit: whether a layout shows all of its text inside its box, and the
// largest size between a label's minimum and its own size at which it does.
//
// A layout fits when no line reaches past the box's edges (lines the box cannot hold are left out
// when drawn, so a label that wraps past its cell would vanish), no word had to be broken between
// characters, and nothing was dropped for being longer than the layout limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "layout_cache.hpp"
#include "text_layout.hpp"
#include "text_style.hpp"

namespace brindle::text {

// How far a line may reach past the box and still count as inside it (rounding of the metrics).
inline constexpr float kFitTolerancePx = 0.5f;

// `lineSpacing` is the label's: each line after the first moves down by (lineSpacing - 1) of
// its height, as the interface draws it. A box side of 0 or less does not limit that direction.
bool fitsBox(const TextLayout& layout, const TextBox& box, float lineSpacing = 1.0f);

// Remembers each label's fitted size, so a label drawn every frame is searched for once; the
// layouts it measures go through (and stay in) the layout cache it is given.
class BestFit {
  public:
    explicit BestFit(LayoutCache& layouts, std::size_t capacity = 512);

    // The largest size from `style.sizePx` down to `minSizePx`, in whole pixels below the
    // largest, at which the text fits the box; `minSizePx` when even that does not fit.
    float size(std::string_view utf8, const TextStyle& style, const TextBox& box, float minSizePx,
               float lineSpacing = 1.0f);

  private:
    struct Key {
        std::string text;
        TextStyle style;
        TextBox box;
        float minSizePx = 0.0f;
        float lineSpacing = 1.0f;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    float search(const Key& key);

    LayoutCache& layouts_;
    std::size_t capacity_;
    std::unordered_map<Key, float, KeyHash> sizes_{};
};

}  // namespace brindle::text
