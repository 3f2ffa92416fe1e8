// Touches and keys, as a per-frame snapshot built from queued device events.
//
// Backends (and tests) queue events at any time; the engine applies them at the start of each
// frame. Positions are in pixels from the bottom-left corner, y up. A touch that begins and
// ends within one frame is reported as Began in that frame and Ended in the next, so that every
// press is seen by per-frame code. Keys are named in lower case ("escape", "left shift", "a").
// The back key of the device is "escape".
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace brindle {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp };
    Kind kind = Kind::TouchDown;
    int fingerId = 0;
    Vec2 position;
    std::string key;
};

inline constexpr std::string_view kBackKey = "escape";

class Input {
  public:
    // Static accessors read the current engine's input.
    static int touchCount();
    static Touch getTouch(int index);
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);
    static bool backKeyDown() { return getKeyDown(kBackKey); }

    void queue(InputEvent event) { queued_.push_back(std::move(event)); }
    void touchDown(int finger, Vec2 pos) { queue({InputEvent::Kind::TouchDown, finger, pos, {}}); }
    void touchMove(int finger, Vec2 pos) { queue({InputEvent::Kind::TouchMove, finger, pos, {}}); }
    void touchUp(int finger, Vec2 pos) { queue({InputEvent::Kind::TouchUp, finger, pos, {}}); }
    void keyDown(std::string key) { queue({InputEvent::Kind::KeyDown, 0, {}, std::move(key)}); }
    void keyUp(std::string key) { queue({InputEvent::Kind::KeyUp, 0, {}, std::move(key)}); }

    // Applies the queued events for a new frame; returns the events applied (the interface
    // passes replay them one pass each).
    std::vector<InputEvent> beginFrame();

    const std::vector<Touch>& touches() const { return touches_; }
    bool keyHeld(std::string_view name) const { return held_.contains(std::string(name)); }
    bool keyPressed(std::string_view name) const { return pressed_.contains(std::string(name)); }
    bool keyReleased(std::string_view name) const { return released_.contains(std::string(name)); }

  private:
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> deferred_;  // ends of touches that began in the same frame
    std::vector<Touch> touches_;
    std::set<std::string, std::less<>> held_, pressed_, released_;
};

}  // namespace brindle
