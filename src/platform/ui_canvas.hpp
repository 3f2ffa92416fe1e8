// Canvas: the root of a screen-space interface, and how its units map to screen pixels.
//
// Everything below a canvas is laid out by RectTransforms in canvas units. A canvas that scales
// with the screen picks its scale factor so that its reference resolution fits the screen,
// blending between fitting the width (match 0) and the height (match 1) logarithmically; a
// canvas of constant pixel size uses the scale factor it is given. The canvas covers the whole
// screen: its size in units is the screen size divided by the scale factor.
//
// Canvases draw by sortingOrder (then scene order); inside one, later objects in depth-first order
// draw on top. The interface input module hit-tests in the reverse of that order.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/enum_names.hpp"
#include "platform/math.hpp"

namespace brindle::ui {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
  public:
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(CanvasScaleMode m) { scaleMode_ = m; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int o) { sortingOrder_ = o; }
    void setConstantScaleFactor(float s) { constantScaleFactor_ = s; }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas size in units.
    Vec2 size() const;
    // True when no canvas is above this one.
    bool isRootCanvas() const;

    static void describe(ClassBuilder<Canvas>& c);

  private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{800, 600};
    float matchWidthOrHeight_ = 0.0f;
    float constantScaleFactor_ = 1.0f;
    int sortingOrder_ = 0;
};

}  // namespace brindle::ui

namespace brindle {
template <>
struct EnumNames<ui::CanvasScaleMode> {
    static constexpr std::pair<ui::CanvasScaleMode, const char*> values[] = {
        {ui::CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {ui::CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
}  // namespace brindle
