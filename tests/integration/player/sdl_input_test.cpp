// SDL events as the engine's touches and keys.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/bindings/player/sdl_input.hpp"

namespace brindle::player {
namespace {

// The drawable is twice the window's size in each direction, so a position left in window units
// gives a visibly wrong result.
const WindowMetrics kWindow{.width = 200, .height = 100, .drawableWidth = 400, .drawableHeight = 200};

// SDL_Event is a union whose motion and button members are laid out differently, so the
// coordinates must go into the member that matches `type`.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

TEST(SdlInput, theLeftButtonIsFingerZeroInDrawablePixelsFromTheBottomLeft) {
    Input input;
    SdlInput sdl(input);
    // The point (50, 25) doubles to (100, 50) in drawable pixels, and measuring from the bottom
    // turns y into 200 - 50 = 150.
    sdl.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 25), kWindow);
    input.beginFrame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(input.touches()[0].position.x, 100);
    EXPECT_FLOAT_EQ(input.touches()[0].position.y, 150);
    sdl.handle(mouse(SDL_MOUSEMOTION, 60, 25), kWindow);
    // Each event is followed by its own beginFrame, so the phases can be checked one at a time:
    // Began, Moved, Ended.
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    sdl.handle(mouse(SDL_MOUSEBUTTONUP, 60, 25), kWindow);
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
}

TEST(SdlInput, keysArriveByTheirLowerCaseNames) {
    Input input;
    SdlInput sdl(input);
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_a}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        sdl.handle(e, kWindow);
    }
    input.beginFrame();
    EXPECT_TRUE(input.keyPressed("escape"));
    EXPECT_TRUE(input.keyPressed("a"));
}

// Distance in pixels between the first two touches; the caller must have checked that there are
// two.
float spread(const Input& input) {
    const Vec2 a = input.touches()[0].position, b = input.touches()[1].position;
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(SdlInput, theWheelSpreadsTwoFingersAndLiftsThemWhenItStops) {
    Input input;
    SdlInput sdl(input);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    sdl.handle(wheel, kWindow);
    sdl.endFrameEvents();
    input.beginFrame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    const float start = spread(input);
    // No new wheel event is sent here: the fingers begin at their starting distance in one frame
    // and move apart in the next.
    sdl.endFrameEvents();
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    // Two wheel notches widen the distance by two steps, in proportion to the start, to within
    // half a pixel.
    EXPECT_NEAR(spread(input), start * (1 + 2 * SdlInput::kWheelStep), 0.5f);
    // These frames carry no wheel events, and the last of them lifts the fingers. Both touches are
    // still listed in that frame, with phase Ended.
    for (int i = 0; i < SdlInput::kPinchReleaseFrames; ++i) {
        sdl.endFrameEvents();
        input.beginFrame();
    }
    EXPECT_FALSE(sdl.pinching());
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
}

TEST(SdlInput, theScreenIsLandscapeWhenWiderThanTall) {
    Screen::State screen;
    applyScreenSize(screen, 300, 600);
    EXPECT_EQ(screen.orientation, ScreenOrientation::Portrait);
    // The same state is resized, so the orientation has to follow the new size and not keep its
    // earlier value.
    applyScreenSize(screen, 600, 300);
    EXPECT_EQ(screen.orientation, ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(screen.width, 600);
}

}  // namespace
}  // namespace brindle::player
