// RectTransform: the rectangle of an interface object, placed in its parent's rectangle.
//
// It sits beside the object's Transform. The anchors (fractions of the parent's rectangle) say
// which part of the parent the rectangle follows; sizeDelta is what it adds to the anchored
// span, and anchoredPosition moves its pivot from the anchors' reference point. With both anchors
// on one point the rectangle has the size sizeDelta; with anchors (0,0)-(1,1) and sizeDelta 0 it
// fills its parent. The Transform's local scale (x, y) scales the rectangle about its pivot.
//
// Units are canvas units; the root canvas turns them into screen pixels. rect() is local (from
// the pivot); screenRect() is in pixels from the bottom-left of the screen. The object of a root
// Canvas always covers the canvas. An object without a RectTransform parent is placed in the
// screen's rectangle at one pixel per unit; one whose parent object holds a root Canvas without a
// RectTransform is placed in the canvas.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace brindle::ui {

class Canvas;

class RectTransform final : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 a) { anchorMin_ = a; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 a) { anchorMax_ = a; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }

    // The rectangle in its own units, from the pivot (x, y is the bottom-left corner).
    Rect rect() const;
    Rect screenRect() const;
    // A point of the local rectangle space to screen pixels from the bottom-left.
    Vec2 localToScreen(Vec2 local) const;
    // The RectTransform of the parent object, or null.
    RectTransform* parentRect() const;
    // The canvas this rectangle belongs to (the nearest one above, itself included), or null.
    Canvas* canvas() const;

    static void describe(ClassBuilder<RectTransform>& c);

  private:
    struct ParentFrame;
    ParentFrame parentFrame() const;
    const Canvas* ownRootCanvas() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace brindle::ui
