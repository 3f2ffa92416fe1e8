// SDL events -> the engine's Input, and the window's size -> the engine's Screen.
//
// Mouse: the left button is finger 0 (down, move while held, up). Touch screens: each finger gets
// the lowest finger id not in use (SDL's own ids are large and arbitrary). Pinch emulation for
// desktops without touch: each mouse-wheel notch spreads or closes two fingers (0 and 1) placed
// around the cursor, released a few frames after the wheel stops; ctrl + left drag holds two
// fingers mirrored about the press point, moving with the cursor. Keys arrive by their lower-case
// name ("escape" is the back key, "left shift", "a"). Positions are drawable pixels from the
// bottom-left, as Input wants them.
//
// Call handle() for each event of the frame, then endFrameEvents() once, then step the engine.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>

#include "platform/engine.hpp"

namespace brindle::player {

struct WindowMetrics {
    int width = 0, height = 0;                  // window coordinates (mouse events)
    int drawableWidth = 0, drawableHeight = 0;  // pixels
};

// Landscape when wider than tall.
void applyScreenSize(Screen::State& screen, int width, int height);

class SdlInput {
  public:
    static constexpr float kPinchSpread = 200.0f;  // pixels between the emulated fingers at first
    static constexpr float kWheelStep = 0.1f;      // spread change per wheel notch
    static constexpr int kPinchReleaseFrames = 8;  // frames without wheel before the fingers lift

    explicit SdlInput(Input& input) : input_(input) {}

    void handle(const SDL_Event& event, const WindowMetrics& window);
    // Moves and ends the wheel pinch; call once a frame after the frame's events.
    void endFrameEvents();

    bool pinching() const { return wheel_.active || ctrlPinch_.active; }

  private:
    Vec2 pointer(int x, int y, const WindowMetrics& window) const;
    void mouseButton(const SDL_MouseButtonEvent& event, const WindowMetrics& window, bool down);
    void mouseMotion(const SDL_MouseMotionEvent& event, const WindowMetrics& window);
    void wheel(const SDL_MouseWheelEvent& event, const WindowMetrics& window);
    void finger(const SDL_TouchFingerEvent& event, const WindowMetrics& window);
    void key(const SDL_KeyboardEvent& event, bool down);
    void placePinch(Vec2 centre, Vec2 halfSpan, bool began);
    int freeFingerId() const;

    Input& input_;
    bool mouseDown_ = false;
    Vec2 lastMouse_{};
    std::map<int64_t, int> fingers_;  // SDL finger id -> engine finger id

    struct WheelPinch {
        bool active = false;
        Vec2 centre{};
        float spread = 0, target = 0;
        int framesSinceBegin = 0;
        int idleFrames = 0;
    } wheel_;
    struct CtrlPinch {
        bool active = false;
        Vec2 anchor{};
    } ctrlPinch_;
};

}  // namespace brindle::player
