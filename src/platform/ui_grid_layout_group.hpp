// GridLayoutGroup: places the active children of its object in a grid of equal cells.
//
// Each frame (and on layoutNow()) every active child with a RectTransform gets anchors and pivot
// reference at the grid's top-left, the cell size, and the position of its cell. Cells fill along
// the start axis from the start corner; the constraint fixes the number of columns or rows, or
// lets as many fit in the rectangle as there is room for. The block of cells sits inside the
// padding by childAlignment. A grid that shrinks to fit scales its cells and spacing down (never
// up) until every child fits inside the padding, so one layout serves wide and tall screens.
#pragma once

#include <utility>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/enum_names.hpp"
#include "platform/math.hpp"
#include "platform/ui_text_anchor.hpp"

namespace brindle::ui {

// Space kept free inside a rectangle, in units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend constexpr bool operator==(RectOffset, RectOffset) = default;
};

class GridLayoutGroup final : public Component {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return cellSize_; }
    void setCellSize(Vec2 s) { cellSize_ = s; }
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 s) { spacing_ = s; }
    RectOffset padding() const { return padding_; }
    void setPadding(RectOffset p) { padding_ = p; }
    Corner startCorner() const { return startCorner_; }
    void setStartCorner(Corner c) { startCorner_ = c; }
    Axis startAxis() const { return startAxis_; }
    void setStartAxis(Axis a) { startAxis_ = a; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor a) { childAlignment_ = a; }
    Constraint constraint() const { return constraint_; }
    void setConstraint(Constraint c) { constraint_ = c; }
    int constraintCount() const { return constraintCount_; }
    void setConstraintCount(int n) { constraintCount_ = n; }
    bool shrinkToFit() const { return shrinkToFit_; }
    void setShrinkToFit(bool s) { shrinkToFit_ = s; }

    void layoutNow();

    static void describe(ClassBuilder<GridLayoutGroup>& c);

  protected:
    void update() override { layoutNow(); }

  private:
    // Columns and rows the constraint allows for `n` cells of `cell` with `gap` in `room`.
    std::pair<int, int> gridFor(int n, Vec2 room, Vec2 cell, Vec2 gap) const;
    float scaleToFit(int n, Vec2 room) const;

    Vec2 cellSize_{100, 100};
    Vec2 spacing_{};
    RectOffset padding_;
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
    bool shrinkToFit_ = false;
};

}  // namespace brindle::ui

namespace brindle {
template <>
struct EnumNames<ui::GridLayoutGroup::Corner> {
    using C = ui::GridLayoutGroup::Corner;
    static constexpr std::pair<C, const char*> values[] = {{C::UpperLeft, "UpperLeft"},
                                                           {C::UpperRight, "UpperRight"},
                                                           {C::LowerLeft, "LowerLeft"},
                                                           {C::LowerRight, "LowerRight"}};
};
template <>
struct EnumNames<ui::GridLayoutGroup::Axis> {
    using A = ui::GridLayoutGroup::Axis;
    static constexpr std::pair<A, const char*> values[] = {{A::Horizontal, "Horizontal"},
                                                           {A::Vertical, "Vertical"}};
};
template <>
struct EnumNames<ui::GridLayoutGroup::Constraint> {
    using C = ui::GridLayoutGroup::Constraint;
    static constexpr std::pair<C, const char*> values[] = {{C::Flexible, "Flexible"},
                                                           {C::FixedColumnCount, "FixedColumnCount"},
                                                           {C::FixedRowCount, "FixedRowCount"}};
};
}  // namespace brindle
