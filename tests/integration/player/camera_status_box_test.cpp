// Where the camera's status stands: clear of what the scene shows, as near the upper middle of the
// screen as there is room for, wide where it can be.
#include <gtest/gtest.h>

#include <algorithm>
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

// A box for a text `textWidth` px long on one line, at 30 px a line and 8 px of padding around.
Vec2 boxFor(float textWidth, float mostWidth) {
    const float lines = std::ceil(textWidth / (mostWidth - 16.0f));
    return {std::min(mostWidth, textWidth + 16.0f), 30.0f * lines + 16.0f};
}

// The text as drawn names the width it was fitted to.
CameraStatusBox::Fitted fittedFor(float textWidth, float mostWidth) {
    return {std::to_string(static_cast<int>(mostWidth)), boxFor(textWidth, mostWidth)};
}

TEST(CameraStatusBox, standsClearOfThePanelsNearTheUpperMiddleOrThereWhenNoPlaceIsClear) {
    struct Screen {
        int width, height;
        float scale;
    };
    struct Expected {
        bool clear;  // of every taken rectangle
        float widthAtLeast, widthAtMost, centreYAtMost;
    };
    struct Case {
        const char* name;
        Screen screen;
        float textWidth;
        std::vector<Rect> taken;
        Expected expected;
    };
    const Screen landscape{1280, 720, 1}, portrait{720, 1280, 1};
    const std::vector<Case> cases = {
        {"nothing on screen: the upper middle, at its widest", landscape, 1000, {}, {true, 720, 720, 200}},
        {"a short text: a box no wider than it", landscape, 240, {}, {true, 256, 256, 200}},
        {"an interface drawn larger: a larger box", {1920, 1080, 1.5f}, 1000, {}, {true, 1016, 1016, 300}},
        {"a panel over the upper middle: beside it, narrower",
         landscape,
         1000,
         {{232, 40, 380, 364}, {0, 480, 1280, 240}},
         {true, 400, 660, 300}},
        {"a portrait screen with a column of buttons: below it, at its widest",
         portrait,
         1000,
         {{16, 16, 200, 400}},
         {true, 640, 648, 470}},
        {"panels everywhere: the upper middle, over them",
         landscape,
         1000,
         {{0, 0, 640, 720}, {640, 0, 640, 720}},
         {false, 720, 720, 200}},
    };
    CameraStatusBox box;
    box.set("There is no camera.");
    for (const Case& c : cases) {
        const auto fit = [&](float mostWidth) { return fittedFor(c.textWidth, mostWidth); };
        const std::optional<Gui::DrawCommand> command =
            box.command(c.screen.width, c.screen.height, c.screen.scale, c.taken, fit);
        ASSERT_TRUE(command) << c.name;
        const Rect r = command->rect;
        // The text drawn is the one fitted to a width the box fills.
        const float fittedTo = std::stof(command->text);
        EXPECT_EQ(boxFor(c.textWidth, fittedTo).x, r.width) << c.name;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= c.screen.width &&
                    r.y + r.height <= c.screen.height)
            << c.name;
        EXPECT_GE(r.height, boxFor(c.textWidth, fittedTo).y) << c.name;
        EXPECT_GE(r.width, c.expected.widthAtLeast) << c.name;
        EXPECT_LE(r.width, c.expected.widthAtMost) << c.name;
        EXPECT_LE(r.y + r.height / 2, c.expected.centreYAtMost) << c.name;
        bool clear = true;
        for (const Rect& t : c.taken) clear = clear && !overlaps(r, t);
        EXPECT_EQ(clear, c.expected.clear) << c.name;
    }
    box.set("");
    EXPECT_FALSE(box.command(1280, 720, 1, {}, [](float mostWidth) { return fittedFor(100, mostWidth); }));
}

}  // namespace
}  // namespace brindle::player
