// An engine with a manual clock and a one-scene build list, for driving components headless.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace brindle::testing {

class SceneFixture : public ::testing::Test {
  protected:
    // Builds the scene "s" with `build` and wakes it.
    void load(std::function<void(Scene&)> build) {
        engine.scenes().setBuildList({"s"});
        engine.scenes().setBuilder([build = std::move(build)](Scene& s) {
            build(s);
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("s"));
    }
    void stepFrames(int frames, double dt) {
        for (int i = 0; i < frames; ++i) engine.step(dt);
    }

    Engine engine;
};

}  // namespace brindle::testing
