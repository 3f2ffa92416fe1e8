// Frame time. The engine advances it by the step it is given, so tests run on a virtual clock
// and the desktop loop feeds measured steps.
#pragma once

#include <cstdint>

namespace brindle {

class Time {
  public:
    // Scaled time since the engine started, in seconds; what timed routine waits count.
    static double time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static double unscaledTime();
    static double timeSinceSceneLoad();
    static uint64_t frameCount();
    static float timeScale();
    static void setTimeScale(float scale);

    struct State {
        double time = 0;
        double unscaledTime = 0;
        double sceneStartTime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        uint64_t frame = 0;
        void advance(double unscaledStep);
    };
};

}  // namespace brindle
