// Where the camera's status stands: clear of what the scene shows, as near the upper middle of the
// screen as there is room for, wide where it can be.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "desktop/bindings/player/camera_status_box.hpp"

namespace brindle::player {
namespace {

bool overlaps(Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A text of 600 px on one line, at 30 px a line and 8 px of padding above and below.
float boxHeight(float width) {
    const float lines = std::ceil(600.0f / (width - 16.0f));
    return 30.0f * lines + 16.0f;
}

TEST(CameraStatusBox, standsClearOfThePanelsNearTheUpperMiddleOrThereWhenNoPlaceIsClear) {
    struct Case {
        const char* name;
        int width, height;
        float scale;
        std::vector<Rect> taken;
        bool clear;          // of every taken rectangle
        float widthAtLeast;  // the box's width
        float centreYAtMost;
    };
    const std::vector<Case> cases = {
        {"nothing on screen: the upper middle, at its widest", 1280, 720, 1, {}, true, 720, 200},
        {"an interface drawn larger: a larger box", 1920, 1080, 1.5f, {}, true, 1080, 300},
        {"a panel over the upper middle: beside it, narrower",
         1280,
         720,
         1,
         {{232, 104, 380, 300}, {0, 480, 1280, 240}},
         true,
         400,
         300},
        {"a portrait screen with a column of buttons: below it, at its widest",
         720,
         1280,
         1,
         {{16, 16, 200, 400}},
         true,
         640,
         460},
        {"panels everywhere: the upper middle, over them",
         1280,
         720,
         1,
         {{0, 0, 640, 720}, {640, 0, 640, 720}},
         false,
         720,
         200},
    };
    CameraStatusBox box;
    box.set("There is no camera.");
    for (const Case& c : cases) {
        const std::optional<Gui::DrawCommand> command =
            box.command(c.width, c.height, c.scale, c.taken, boxHeight);
        ASSERT_TRUE(command) << c.name;
        const Rect r = command->rect;
        EXPECT_EQ(command->text, "There is no camera.") << c.name;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= c.width && r.y + r.height <= c.height) << c.name;
        EXPECT_GE(r.height, boxHeight(r.width)) << c.name;
        EXPECT_GE(r.width, c.widthAtLeast) << c.name;
        EXPECT_LE(r.y + r.height / 2, c.centreYAtMost) << c.name;
        bool clear = true;
        for (const Rect& t : c.taken) clear = clear && !overlaps(r, t);
        EXPECT_EQ(clear, c.clear) << c.name;
    }
    box.set("");
    EXPECT_FALSE(box.command(1280, 720, 1.0f, {}, boxHeight));
}

}  // namespace
}  // namespace brindle::player
