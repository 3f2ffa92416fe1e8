/*
 * Keeps scaled and unscaled time side by side in the current engine's State, which the static
 * accessors read afresh on each call.
 */
#include "platform/time.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/routine.hpp"

namespace brindle {

// Each step uses the scale in force now, so a later change leaves counted time alone: 0.5 s at
// scale 2 adds 1.0 to time and 0.5 to unscaledTime.
void Time::State::advance(double unscaledStep) {
    unscaledDeltaTime = static_cast<float>(unscaledStep);
    deltaTime = static_cast<float>(unscaledStep * timeScale);
    unscaledTime += unscaledStep;
    time += unscaledStep * timeScale;
    ++frame;
}

double Time::time() {
    return Engine::current().time().time;
}
float Time::deltaTime() {
    return Engine::current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::current().time().unscaledDeltaTime;
}
double Time::unscaledTime() {
    return Engine::current().time().unscaledTime;
}
double Time::timeSinceSceneLoad() {
    auto& t = Engine::current().time();
    return t.time - t.sceneStartTime;
}
uint64_t Time::frameCount() {
    return Engine::current().time().frame;
}
float Time::timeScale() {
    return Engine::current().time().timeScale;
}
// A negative scale becomes 0, which halts scaled time while unscaledTime and frame still advance.
void Time::setTimeScale(float scale) {
    Engine::current().time().timeScale = std::max(0.0f, scale);
}

namespace detail {
double currentTime() {
    return Engine::current().time().time;
}
uint64_t currentFrame() {
    return Engine::current().time().frame;
}
}  // namespace detail

}  // namespace brindle
