// A mouse turns and zooms the AR scene's characters as fingers would: SDL mouse events through the
// player's input mapping into controlAR (the left button is the first finger, the wheel and
// ctrl + drag pinch with two).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "ar_cards/main_control.hpp"
#include "desktop/bindings/player/sdl_input.hpp"
#include "interaction/control_ar.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace brindle::player {
namespace {

const WindowMetrics kWindow{.width = 1280, .height = 720, .drawableWidth = 1280, .drawableHeight = 720};

class DesktopTouch : public ::testing::Test {
  protected:
    Engine engine;
    SdlInput sdl{engine.input()};
    Transform* holder = nullptr;

    void SetUp() override {
        engine.scenes().setBuildList({"Brindle"});
        engine.scenes().setBuilder([this](Scene& s) {
            auto& mc = s.createObject("MainControl").addComponent<MainControl>();
            holder = &s.createObject("Holder").transform();
            mc.object3dList = {&s.createObject("Astronaut", holder).transform()};
            s.createObject("ModelTouch").addComponent<controlAR>().MC = &mc;
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("Brindle"));
        frame();
    }
    void TearDown() override { SDL_SetModState(KMOD_NONE); }

    void frame() {
        sdl.endFrameEvents();
        engine.step(1.0 / 60);
    }
    void send(Uint32 type, int x, int y) {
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
        sdl.handle(e, kWindow);
        frame();
    }
    float yaw() const {
        const float y = holder->localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
};

TEST_F(DesktopTouch, ALeftButtonDragTurnsTheCharacterADegreePerPixel) {
    send(SDL_MOUSEBUTTONDOWN, 300, 300);
    send(SDL_MOUSEMOTION, 300, 300);
    send(SDL_MOUSEMOTION, 350, 320);
    send(SDL_MOUSEMOTION, 400, 300);
    send(SDL_MOUSEBUTTONUP, 400, 300);
    EXPECT_NEAR(yaw(), -100, 1e-2);
    EXPECT_FLOAT_EQ(holder->localScale().x, 1);
}

TEST_F(DesktopTouch, TheWheelZoomsByTheSpreadOfItsTwoFingers) {
    send(SDL_MOUSEMOTION, 500, 300);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;  // two notches: the fingers' spread grows by a fifth of its first 200 px
    sdl.handle(wheel, kWindow);
    for (int i = 0; i < SdlInput::kPinchReleaseFrames + 2; ++i) frame();
    EXPECT_FALSE(sdl.pinching());
    EXPECT_NEAR(holder->localScale().x, 1 + 40 * controlAR::kPinchRate, 1e-3);
    EXPECT_NEAR(yaw(), 0, 1e-4) << "a pinch turns nothing";
}

TEST_F(DesktopTouch, ControlDragPinchesWithFingersMirroredAboutThePress) {
    SDL_SetModState(KMOD_LCTRL);
    send(SDL_MOUSEBUTTONDOWN, 500, 300);
    send(SDL_MOUSEMOTION, 520, 300);
    send(SDL_MOUSEMOTION, 540, 300);  // 40 px right: the fingers spread by 80 px
    send(SDL_MOUSEBUTTONUP, 540, 300);
    EXPECT_NEAR(holder->localScale().x, 1 + 80 * controlAR::kPinchRate, 1e-3);
}

}  // namespace
}  // namespace brindle::player
