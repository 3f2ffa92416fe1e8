// A scene built in code on a manual clock, with helpers that move one or two fingers a frame at a
// time as the engine's input would report them (down, then moves a frame apart, then up), on a
// 1280 x 720 screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/scene.hpp"
#include "platform/transform.hpp"

namespace brindle::testing {

inline constexpr float kScreenWidth = 1280, kScreenHeight = 720;  // the engine's default screen

class TouchScene : public ::testing::Test {
  protected:
    Engine engine;
    std::function<void(Scene&)> build;

    void load() {
        engine.scenes().setBuildList({"T"});
        engine.scenes().setBuilder([this](Scene& s) {
            build(s);
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("T"));
        frame();
    }
    void frame() { engine.step(1.0 / 60); }
    Input& input() { return engine.input(); }

    // One finger down at `from`, a first movement that stays there (the drag takes its starting
    // point from the first movement it sees), moved to `to` in `steps` equal frames, then lifted.
    void drag(Vec2 from, Vec2 to, int steps = 4) {
        input().touchDown(0, from);
        frame();
        input().touchMove(0, from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(steps);
            input().touchMove(0, from + (to - from) * u);
            frame();
        }
        input().touchUp(0, to);
        frame();
    }
    // Two fingers about `centre`, `from` pixels apart horizontally, moved to `to` apart in
    // `steps` frames, then lifted.
    void pinch(float from, float to, int steps = 4, Vec2 centre = {500, 400}) {
        auto place = [&](float spread, bool down) {
            const Vec2 a{centre.x - spread / 2, centre.y}, b{centre.x + spread / 2, centre.y};
            if (down) {
                input().touchDown(0, a);
                input().touchDown(1, b);
            } else {
                input().touchMove(0, a);
                input().touchMove(1, b);
            }
            frame();
        };
        place(from, true);
        for (int i = 1; i <= steps; ++i)
            place(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps), false);
        input().touchUp(0, {centre.x - to / 2, centre.y});
        input().touchUp(1, {centre.x + to / 2, centre.y});
        frame();
    }
};

inline float yawOf(const Transform& t) {
    float y = t.localEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

}  // namespace brindle::testing
