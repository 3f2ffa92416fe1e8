/*
 * Arranges the active children that have a RectTransform in a grid inside this object's own
 * rectangle. layoutNow() subtracts the padding, optionally asks scaleToFit() for a smaller scale,
 * gets columns and rows from gridFor(), then overwrites each child's anchors, size and position.
 * scaleToFit() tries its scales through the same gridFor(), so the two must keep agreeing on how
 * cells are counted. Layout happens only when layoutNow() is called; changing a setting alone
 * moves nothing.
 */
#include "platform/ui_grid_layout_group.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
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
    // Guards the division below when cell and gap cancel out or are negative.
    if (step <= 0) return 1;
    // A line of k cells has k - 1 gaps, so one gap is added to the room: 320 wide with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps float rounding from losing a cell
    // that fits exactly.
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / step)));
}
int ceilDiv(int a, int b) {
    // Rounds up for positive b: 7 cells in lines of 3 need 3 lines.
    return (a + b - 1) / b;
}
}  // namespace

std::pair<int, int> GridLayoutGroup::gridFor(int n, Vec2 room, Vec2 cell, Vec2 gap) const {
    // A constraint count below 1 is taken as 1, which also keeps ceilDiv() from dividing by zero.
    const int fixed = std::max(1, constraintCount_);
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            return {fixed, ceilDiv(n, fixed)};
        case Constraint::FixedRowCount:
            return {ceilDiv(n, fixed), fixed};
        case Constraint::Flexible:
            break;
    }
    // These counts come from the room alone, so columns times rows can be fewer than n.
    return {cellsThatFit(room.x, cell.x, gap.x), cellsThatFit(room.y, cell.y, gap.y)};
}

// The largest scale of cells and spacing, at most 1, at which the grid holds all `n` cells
// inside `room`. Smaller cells only ever fit more, so the scale is found by halving.
float GridLayoutGroup::scaleToFit(int n, Vec2 room) const {
    const auto fits = [&](float s) {
        const Vec2 cell = cellSize_ * s, gap = spacing_ * s;
        const auto [columns, rows] = gridFor(n, room, cell, gap);
        const bool horizontal = startAxis_ == Axis::Horizontal;
        // Along the start axis the grid's capacity counts; across it, the lines that n cells
        // really need. With 7 cells and 3 columns that is 3 rows, even if only 2 fit, so the
        // height test can fail.
        const int usedColumns = horizontal ? std::min(columns, n) : ceilDiv(n, rows);
        const int usedRows = horizontal ? ceilDiv(n, columns) : std::min(rows, n);
        const float width =
            static_cast<float>(usedColumns) * cell.x + static_cast<float>(usedColumns - 1) * gap.x;
        const float height = static_cast<float>(usedRows) * cell.y + static_cast<float>(usedRows - 1) * gap.y;
        return width <= room.x + 0.001f && height <= room.y + 0.001f;
    };
    if (fits(1.0f)) return 1.0f;
    float low = 0.0f, high = 1.0f;  // low always fits (nothing is drawn at 0), high does not
    // Twenty halvings narrow the range to about a millionth. low moves only to scales that passed,
    // so the result errs on the small side.
    for (int i = 0; i < 20; ++i) {
        const float middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    // The floor keeps cells from vanishing when no useful scale fits, for example when padding
    // uses up the whole room; the grid may then still overflow.
    return std::max(low, 1e-3f);
}

void GridLayoutGroup::layoutNow() {
    const RectTransform* own = gameObject().getComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> cells;
    // Inactive children are skipped before numbering, so the remaining cells close up without
    // leaving holes.
    for (Transform* child : transform().children())
        if (child->gameObject().activeSelf())
            if (auto* rt = child->gameObject().getComponent<RectTransform>()) cells.push_back(rt);
    const int n = static_cast<int>(cells.size());
    if (n == 0) return;

    const Rect area = own->rect();
    const float roomX = area.width - padding_.left - padding_.right;
    const float roomY = area.height - padding_.top - padding_.bottom;
    const float scale = shrinkToFit_ ? scaleToFit(n, {roomX, roomY}) : 1.0f;
    const Vec2 cell = cellSize_ * scale;
    const Vec2 gap = spacing_ * scale;
    // Counted again with the scaled sizes, since smaller cells can change how many fit on a line.
    const auto [columns, rows] = gridFor(n, {roomX, roomY}, cell, gap);

    // Cells along the start axis per line, and the block actually used.
    int perLine = 0;
    int usedColumns = 0;
    int usedRows = 0;
    if (startAxis_ == Axis::Horizontal) {
        perLine = columns;
        // Limited to n so that a short line is aligned by the cells it has: 2 cells where 5
        // columns fit make a block 2 wide.
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, ceilDiv(n, perLine));
    } else {
        perLine = rows;
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, ceilDiv(n, perLine));
    }
    const float blockW =
        static_cast<float>(usedColumns) * cell.x + static_cast<float>(usedColumns - 1) * gap.x;
    const float blockH = static_cast<float>(usedRows) * cell.y + static_cast<float>(usedRows - 1) * gap.y;
    const Vec2 align = anchorFraction(childAlignment_);
    // Alignment hands out the leftover room: with 320 of room, a block of 200 and a fraction of
    // 0.5, the shift is 60. A block larger than the room makes the leftover negative, so it spills
    // past the padding.
    const float startX = padding_.left + (roomX - blockW) * align.x;
    const float startY = padding_.top + (roomY - blockH) * align.y;
    const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        // Cells fill one line along the start axis before the next: with 3 per line, index 4 is
        // column 1, row 1 when horizontal.
        int col = startAxis_ == Axis::Horizontal ? i % perLine : i / perLine;
        int row = startAxis_ == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors within the used block, not the full capacity, so alignment still holds: with 3
        // used columns, column 0 becomes 2.
        if (fromRight) col = usedColumns - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        RectTransform* rt = cells[static_cast<size_t>(i)];
        const Vec2 pivot = rt->pivot();
        // Anchored at the grid's top-left corner, measured down from it.
        rt->setAnchorMin({0, 1});
        rt->setAnchorMax({0, 1});
        rt->setSizeDelta(cell);
        // The position is that of the child's pivot, hence the pivot share of the cell on each
        // axis. Y is negative because it runs up from the top edge: row 1 with cells of 100, gaps
        // of 10, startY 0 and a centred pivot gives -110 - 50 = -160.
        rt->setAnchoredPosition(
            {startX + static_cast<float>(col) * (cell.x + gap.x) + pivot.x * cell.x,
             -(startY + static_cast<float>(row) * (cell.y + gap.y)) - (1 - pivot.y) * cell.y});
    }
}

// Binds names directly to the fields, so values set this way are not range-checked here; gridFor()
// copes with a low constraintCount when it runs.
void GridLayoutGroup::describe(ClassBuilder<GridLayoutGroup>& c) {
    c.property<bool>("enabled", &GridLayoutGroup::enabled, &GridLayoutGroup::setEnabled)
        .field("padding", &GridLayoutGroup::padding_)
        .field("cellSize", &GridLayoutGroup::cellSize_)
        .field("spacing", &GridLayoutGroup::spacing_)
        .field("startCorner", &GridLayoutGroup::startCorner_)
        .field("startAxis", &GridLayoutGroup::startAxis_)
        .field("childAlignment", &GridLayoutGroup::childAlignment_)
        .field("constraint", &GridLayoutGroup::constraint_)
        .field("constraintCount", &GridLayoutGroup::constraintCount_)
        .field("shrinkToFit", &GridLayoutGroup::shrinkToFit_);
}

}  // namespace brindle::ui
