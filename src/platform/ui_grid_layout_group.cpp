#include "platform/ui_grid_layout_group.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/class_registry.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_rect_transform.hpp"

namespace brindle {
// Padding is written as [left, right, top, bottom].
template <>
struct FloatArrayLayout<ui::RectOffset> {
    static constexpr size_t count = 4, minCount = 4;
    static std::array<float, count> get(const ui::RectOffset& v) {
        return {v.left, v.right, v.top, v.bottom};
    }
    static void set(ui::RectOffset& v, const float* f) { v = {f[0], f[1], f[2], f[3]}; }
};
}  // namespace brindle

namespace brindle::ui {

namespace {
// How many cells of `cell` with `gap` between them fit in `room`; at least one.
int cellsThatFit(float room, float cell, float gap) {
    float step = cell + gap;
    if (step <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / step)));
}
int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}
}  // namespace

void GridLayoutGroup::layoutNow() {
    const RectTransform* own = gameObject().getComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> cells;
    for (Transform* child : transform().children())
        if (child->gameObject().activeSelf())
            if (auto* rt = child->gameObject().getComponent<RectTransform>()) cells.push_back(rt);
    const int n = static_cast<int>(cells.size());
    if (n == 0) return;

    const Rect area = own->rect();
    const float roomX = area.width - padding_.left - padding_.right;
    const float roomY = area.height - padding_.top - padding_.bottom;
    int columns = 1;
    int rows = 1;
    const int fixed = std::max(1, constraintCount_);
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            rows = ceilDiv(n, columns);
            break;
        case Constraint::FixedRowCount:
            rows = fixed;
            columns = ceilDiv(n, rows);
            break;
        case Constraint::Flexible:
            columns = cellsThatFit(roomX, cellSize_.x, spacing_.x);
            rows = cellsThatFit(roomY, cellSize_.y, spacing_.y);
            break;
    }

    // Cells along the start axis per line, and the block actually used.
    int perLine = 0;
    int usedColumns = 0;
    int usedRows = 0;
    if (startAxis_ == Axis::Horizontal) {
        perLine = columns;
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, ceilDiv(n, perLine));
    } else {
        perLine = rows;
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, ceilDiv(n, perLine));
    }
    const float blockW =
        static_cast<float>(usedColumns) * cellSize_.x + static_cast<float>(usedColumns - 1) * spacing_.x;
    const float blockH =
        static_cast<float>(usedRows) * cellSize_.y + static_cast<float>(usedRows - 1) * spacing_.y;
    const Vec2 align = anchorFraction(childAlignment_);
    const float startX = padding_.left + (roomX - blockW) * align.x;
    const float startY = padding_.top + (roomY - blockH) * align.y;
    const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int col = startAxis_ == Axis::Horizontal ? i % perLine : i / perLine;
        int row = startAxis_ == Axis::Horizontal ? i / perLine : i % perLine;
        if (fromRight) col = usedColumns - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        RectTransform* rt = cells[static_cast<size_t>(i)];
        const Vec2 pivot = rt->pivot();
        // Anchored at the grid's top-left corner, measured down from it.
        rt->setAnchorMin({0, 1});
        rt->setAnchorMax({0, 1});
        rt->setSizeDelta(cellSize_);
        rt->setAnchoredPosition(
            {startX + static_cast<float>(col) * (cellSize_.x + spacing_.x) + pivot.x * cellSize_.x,
             -(startY + static_cast<float>(row) * (cellSize_.y + spacing_.y)) - (1 - pivot.y) * cellSize_.y});
    }
}

void GridLayoutGroup::describe(ClassBuilder<GridLayoutGroup>& c) {
    c.property<bool>("enabled", &GridLayoutGroup::enabled, &GridLayoutGroup::setEnabled)
        .field("padding", &GridLayoutGroup::padding_)
        .field("cellSize", &GridLayoutGroup::cellSize_)
        .field("spacing", &GridLayoutGroup::spacing_)
        .field("startCorner", &GridLayoutGroup::startCorner_)
        .field("startAxis", &GridLayoutGroup::startAxis_)
        .field("childAlignment", &GridLayoutGroup::childAlignment_)
        .field("constraint", &GridLayoutGroup::constraint_)
        .field("constraintCount", &GridLayoutGroup::constraintCount_);
}

}  // namespace brindle::ui
