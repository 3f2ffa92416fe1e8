/*
 * Builds canvases of nested rect transforms and checks their screen rectangles, how a grid places
 * and scales its children, and which presses click a button. loadCanvas makes the root canvas and
 * hands its transform to a builder, which hangs rects below it with addRect. Layout is given in
 * canvas units and most expectations are in screen pixels from the bottom-left, two per unit. Grid
 * layout and touch input take effect in an engine step, so those tests step before they check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_grid_layout_group.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_rect_transform.hpp"
#include "scene_fixture.hpp"

namespace brindle {
namespace {

using ui::RectTransform;

// A 1280x720 screen with a canvas of reference 640x360: two pixels per unit.
class InterfaceObjects : public testing::SceneFixture {
  protected:
    // Position and size are in canvas units. Where the two anchors differ on an axis, the size is
    // added to the span between them, so -20 there means 20 units less than that span.
    RectTransform& addRect(Scene& s, const char* name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax,
                           Vec2 pivot, Vec2 position, Vec2 size) {
        auto& rt = s.createObject(name, &parent).addComponent<RectTransform>();
        rt.setAnchorMin(anchorMin);
        rt.setAnchorMax(anchorMax);
        rt.setPivot(pivot);
        rt.setAnchoredPosition(position);
        rt.setSizeDelta(size);
        return rt;
    }
    // The builder runs inside load, after the canvas has its reference resolution. Pointers it
    // stores belong to the scene being loaded.
    void loadCanvas(const std::function<void(Scene&, Transform&)>& build) {
        load([&](Scene& s) {
            auto& go = s.createObject("Canvas");
            go.addComponent<RectTransform>();
            auto& canvas = go.addComponent<ui::Canvas>();
            canvas.setReferenceResolution({640, 360});
            build(s, go.transform());
        });
    }
};

TEST_F(InterfaceObjects, AScreenRectFollowsTheAnchorsParentsAndCanvasScale) {
    // The low corner of an unstretched rect is its anchor point plus the position minus pivot
    // times size. For "centred" that is 320 - 0.5 * 100 = 270 units across, or 540 pixels. For
    // "stretched with a margin" the width is 640 - 20 = 620 units, or 1240 pixels, and the margin
    // is 10 units on each side.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect screen;
    } cases[] = {
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {20, 40, 200, 100}},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {540, 260, 200, 200}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {20, 20, 1240, 680}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {1170, 610, 100, 100}},
    };
    std::vector<RectTransform*> rects;
    RectTransform* child = nullptr;
    loadCanvas([&](Scene& s, Transform& canvas) {
        for (const Case& c : cases)
            rects.push_back(
                &addRect(s, c.name, canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size));
        // Inside "bottom-left corner" (100x50 units): its right half, 10 units in from the top.
        child = &addRect(s, "Child", rects[0]->transform(), {0.5f, 0}, {1, 1}, {0, 1}, {0, -10}, {0, -10});
    });
    // The rects were pushed in the order of the cases, so one index serves both.
    for (size_t i = 0; i < rects.size(); ++i)
        EXPECT_EQ(rects[i]->screenRect(), cases[i].screen) << cases[i].name;
    // rect() is relative to the child's own pivot, here its top-left corner, so y runs from -40 up
    // to 0. The width is half of 100, the height 50 - 10.
    EXPECT_EQ(child->rect(), (Rect{0, -40, 50, 40}));
    // The parent starts at unit (10, 20). The child's left edge is at 10 + 50 = 60 units, its
    // bottom at 20, which doubles to (120, 40).
    EXPECT_EQ(child->screenRect(), (Rect{120, 40, 100, 80}));

    engine.screen().width = 640;  // half the width: the canvas matches the width, one pixel per unit
    // No engine step comes between the change and this check, so screenRect has to use the screen
    // size of the moment.
    EXPECT_EQ(rects[0]->screenRect(), (Rect{10, 20, 100, 50}));
}

TEST_F(InterfaceObjects, AGridPlacesItsActiveChildrenInCellsFromTheTopLeft) {
    ui::GridLayoutGroup* grid = nullptr;
    std::vector<RectTransform*> cells;
    loadCanvas([&](Scene& s, Transform& canvas) {
        auto& area = addRect(s, "Grid", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 200});
        grid = &area.gameObject().addComponent<ui::GridLayoutGroup>();
        grid->setCellSize({100, 50});
        grid->setSpacing({10, 5});
        grid->setConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->setConstraintCount(2);
        for (const char* name : {"A", "Hidden", "B", "C"})
            cells.push_back(
                &addRect(s, name, area.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1, 1}));
        // An inactive child takes no cell: B moves up into the second column and C opens the
        // second row.
        cells[1]->gameObject().setActive(false);
    });
    engine.step(1.0 / 60);
    // Screen pixels (2 per unit) from the grid's bottom-left corner at (0, 0); its top is at 400.
    EXPECT_EQ(cells[0]->screenRect(), (Rect{0, 300, 200, 100}));
    // One cell and one gap to the right: (100 + 10) * 2 = 220 pixels.
    EXPECT_EQ(cells[2]->screenRect(), (Rect{220, 300, 200, 100}));
    // The second row's bottom is at 200 - 50 - 5 - 50 = 95 units, or 190 pixels.
    EXPECT_EQ(cells[3]->screenRect(), (Rect{0, 190, 200, 100}));

    grid->setStartCorner(ui::GridLayoutGroup::Corner::UpperRight);
    // Lays the cells out at once, so no engine step is needed before the checks.
    grid->layoutNow();
    // The two columns together are 210 units wide and stay at the left of the 300-unit area. The
    // corner changes only which column is filled first, so A lands at 110 units, or 220 pixels.
    EXPECT_EQ(cells[0]->screenRect().x, 220);
    EXPECT_EQ(cells[3]->screenRect().x, 220) << "the last row is filled from the start corner too";
}

TEST_F(InterfaceObjects, AGridThatShrinksToFitScalesItsCellsDownUntilAllFitAndNeverUp) {
    // A 300 x 200 grid of 100 x 50 cells 10 apart holds 2 x 3 at full size. Four rows of three
    // need 4 x 50s + 3 x 10s <= 200, so ten cells fit from s = 200 / 230 down.
    struct Case {
        const char* name;
        int children;
        bool shrink;
        float cellWidth;  // in units
    } cases[] = {
        {"ten cells shrink just enough", 10, true, 100 * 200 / 230.0f},
        {"six cells fit at full size", 6, true, 100},
        {"two cells are not grown", 2, true, 100},
        {"without shrinking the cells keep their size", 10, false, 100},
    };
    // Three columns win for ten cells. At 200 / 230 they are 320 * 0.87 = 278 units wide, which
    // fits in 300. Two columns would need five rows, 290 units at full size, and so a scale of
    // 0.69; four columns would need 430 units across, a scale of 0.70.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list each round, since every case loads its own canvas and the old pointers
        // belong to the previous one.
        std::vector<RectTransform*> cells;
        loadCanvas([&](Scene& s, Transform& canvas) {
            auto& area = addRect(s, "Grid", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 200});
            auto& grid = area.gameObject().addComponent<ui::GridLayoutGroup>();
            grid.setCellSize({100, 50});
            grid.setSpacing({10, 10});
            grid.setShrinkToFit(c.shrink);
            for (int i = 0; i < c.children; ++i)
                cells.push_back(&addRect(s, "Cell", area.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0.5f, 0.5f}, {}, {1, 1}));
        });
        engine.step(1.0 / 60);
        const Rect grid{0, 0, 600, 400};  // screen pixels, two per unit
        for (const RectTransform* cell : cells) {
            const Rect r = cell->screenRect();
            EXPECT_NEAR(r.width, 2 * c.cellWidth, 0.05f);
            EXPECT_NEAR(r.height, r.width / 2, 0.05f) << "cells keep their shape";
            // Without shrinking, ten cells in two columns take five rows, 290 units in a grid 200
            // high, so staying inside is expected only when shrinking is on.
            if (c.shrink) {
                EXPECT_GE(r.x, grid.x - 0.01f);
                EXPECT_GE(r.y, grid.y - 0.01f);
                // The grid starts at 0, so its width is also its right edge.
                EXPECT_LE(r.x + r.width, grid.width + 0.01f);
                EXPECT_LE(r.y + r.height, grid.height + 0.01f);
            }
        }
    }
}

TEST_F(InterfaceObjects, AReleaseOnTheButtonThatTookThePressRunsItsClick) {
    // A click needs both the press and the release to land on the button, and the button to be
    // interactable and in front at that point.
    struct Case {
        const char* name;
        bool interactable;
        Vec2 press, release;
        int clicks;
    } cases[] = {
        {"press and release on it", true, {270, 250}, {280, 240}, 1},
        {"not interactable", false, {270, 250}, {270, 250}, 0},
        {"released outside", true, {270, 250}, {900, 250}, 0},
        {"pressed outside, released on it", true, {900, 250}, {270, 250}, 0},
        {"press on the label above it", true, {220, 220}, {220, 220}, 1},
        {"covered by a later panel", true, {350, 350}, {350, 350}, 0},
    };
    ui::Button* button = nullptr;
    int clicks = 0;
    loadCanvas([&](Scene& s, Transform& canvas) {
        // The button covers units 100..200 x 100..200, that is pixels 200..400.
        auto& rt = addRect(s, "Play", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100});
        rt.gameObject().addComponent<ui::Image>();
        button = &rt.gameObject().addComponent<ui::Button>();
        auto& label = addRect(s, "Label", rt.transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {30, 30});
        // The label covers pixels 200..260 and has an Image but no Button, so a press at (220,
        // 220) has to reach the button through its parent.
        label.gameObject().addComponent<ui::Image>();
        // Drawn after the button and over its top-right part: pixels 300..500.
        auto& panel = addRect(s, "Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {150, 150}, {100, 100});
        // Both rects contain (350, 350). The panel has no Button of its own, yet it takes the
        // press because it lies in front.
        panel.gameObject().addComponent<ui::Image>();
    });
    // Added once for all cases, so the counter is reset at the start of each.
    button->onClick().addListener([&] { ++clicks; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        button->setInteractable(c.interactable);
        engine.input().touchDown(0, c.press);
        // Pressing and releasing are given a step each, so that they reach the interface in
        // separate frames.
        engine.step(1.0 / 60);
        engine.input().touchUp(0, c.release);
        engine.step(1.0 / 60);
        EXPECT_EQ(clicks, c.clicks);
    }
    clicks = 0;
    button->setInteractable(true);
    EXPECT_TRUE(button->press());
    button->gameObject().setActive(false);
    EXPECT_FALSE(button->press()) << "scripts cannot press an inactive button";
    // Only the first press() counted. It runs the click directly, with no touch and no engine
    // step.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace brindle
