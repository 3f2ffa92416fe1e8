// Where content sits inside a rectangle: a text's lines, a grid's cells.
#pragma once

#include "platform/enum_names.hpp"
#include "platform/math.hpp"

namespace brindle::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The anchor as fractions from the top-left: x 0 (left) to 1 (right), y 0 (top) to 1 (bottom).
inline Vec2 anchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace brindle::ui

namespace brindle {

template <>
struct EnumNames<ui::TextAnchor> {
    using A = ui::TextAnchor;
    static constexpr std::pair<A, const char*> values[] = {
        {A::UpperLeft, "UpperLeft"},   {A::UpperCenter, "UpperCenter"},   {A::UpperRight, "UpperRight"},
        {A::MiddleLeft, "MiddleLeft"}, {A::MiddleCenter, "MiddleCenter"}, {A::MiddleRight, "MiddleRight"},
        {A::LowerLeft, "LowerLeft"},   {A::LowerCenter, "LowerCenter"},   {A::LowerRight, "LowerRight"}};
};

}  // namespace brindle
