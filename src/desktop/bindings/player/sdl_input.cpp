/*
 * Feeds SDL mouse, wheel, touch and key events to the engine's Input as numbered fingers and key
 * names. handle() sends each event to one private method, which changes the held state (the mouse
 * button, the ctrl pinch, the wheel pinch, the map of fingers) and usually reports to Input at
 * once. The wheel is the exception: its events begin the pinch and set a target, and
 * endFrameEvents() moves and lifts the fingers, one step per frame. The sources share finger ids 0
 * and 1, so handlers look at each other's state before they begin a touch.
 */
#include "desktop/bindings/player/sdl_input.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace brindle::player {

// An empty size is ignored, so the screen keeps its last usable one. A square counts as portrait:
// 800 x 800 is not wider than tall.
void applyScreenSize(Screen::State& screen, int width, int height) {
    if (width <= 0 || height <= 0) return;
    screen.width = width;
    screen.height = height;
    screen.orientation = width > height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

// Scales window coordinates to drawable pixels and flips y, since SDL counts from the top. In an
// 800 x 600 window with a 1600 x 1200 drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
// A window side of zero gives a factor of 1 instead of a division by zero.
Vec2 SdlInput::pointer(int x, int y, const WindowMetrics& window) const {
    const float sx =
        window.width > 0 ? static_cast<float>(window.drawableWidth) / static_cast<float>(window.width) : 1;
    const float sy =
        window.height > 0 ? static_cast<float>(window.drawableHeight) / static_cast<float>(window.height) : 1;
    return {static_cast<float>(x) * sx,
            static_cast<float>(window.drawableHeight) - static_cast<float>(y) * sy};
}

void SdlInput::handle(const SDL_Event& event, const WindowMetrics& window) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(event.button, window, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            mouseMotion(event.motion, window);
            break;
        case SDL_MOUSEWHEEL:
            wheel(event.wheel, window);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger, window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key, event.type == SDL_KEYDOWN);
            break;
        default:
            break;
    }
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& event, const WindowMetrics& window, bool down) {
    // Touch screens also send mouse events made from the first finger; the fingers speak for them.
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) return;
    const Vec2 at = pointer(event.x, event.y, window);
    // A press during a wheel pinch is dropped because the pinch holds fingers 0 and 1. mouseDown_
    // then stays false, so the matching release is dropped too.
    if (down && !mouseDown_ && !wheel_.active) {
        mouseDown_ = true;
        lastMouse_ = at;
        // Ctrl counts only at the press: letting go of it during the drag does not turn the pinch
        // into a plain touch.
        if ((SDL_GetModState() & KMOD_CTRL) != 0) {
            ctrlPinch_ = {true, at};
            placePinch(at, {kPinchSpread / 2, 0}, true);
        } else {
            input_.touchDown(0, at);
        }
    } else if (!down && mouseDown_) {
        mouseDown_ = false;
        if (ctrlPinch_.active) {
            // Half the span is 100 px to the right plus the cursor's way from the anchor. With the
            // anchor at (400, 300) and a release at (450, 320) it is (150, 20), so the fingers
            // lift at (550, 320) and (250, 280).
            const Vec2 half{kPinchSpread / 2 + (at.x - ctrlPinch_.anchor.x), at.y - ctrlPinch_.anchor.y};
            input_.touchUp(0, {ctrlPinch_.anchor.x + half.x, ctrlPinch_.anchor.y + half.y});
            input_.touchUp(1, {ctrlPinch_.anchor.x - half.x, ctrlPinch_.anchor.y - half.y});
            ctrlPinch_ = {};
        } else {
            input_.touchUp(0, at);
        }
    }
}

void SdlInput::mouseMotion(const SDL_MouseMotionEvent& event, const WindowMetrics& window) {
    if (event.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 at = pointer(event.x, event.y, window);
    // An active wheel pinch keeps its centre, so moving the cursor does not drag both fingers
    // along.
    if (!wheel_.active) wheel_.centre = at;
    if (!mouseDown_) return;
    lastMouse_ = at;
    if (ctrlPinch_.active) {
        placePinch(ctrlPinch_.anchor,
                   {kPinchSpread / 2 + (at.x - ctrlPinch_.anchor.x), at.y - ctrlPinch_.anchor.y}, false);
    } else {
        input_.touchMove(0, at);
    }
}

void SdlInput::wheel(const SDL_MouseWheelEvent& event, const WindowMetrics& window) {
    // A held button or finger may own id 0 or 1, which the pinch needs.
    if (event.y == 0 || mouseDown_ || !fingers_.empty()) return;
    if (!wheel_.active) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        wheel_ = {
            .active = true, .centre = pointer(x, y, window), .spread = kPinchSpread, .target = kPinchSpread};
        placePinch(wheel_.centre, {kPinchSpread / 2, 0}, true);
    }
    // A flipped wheel reports the opposite sign; negating it gives both kinds the same direction.
    const float notches = static_cast<float>(event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y);
    // Notches compound: from 200, one notch up gives 220 and the next 242. The floor of 10 keeps
    // the fingers from meeting or crossing when many notches close the pinch.
    wheel_.target = std::max(10.0f, wheel_.target * (1.0f + kWheelStep * notches));
    wheel_.idleFrames = 0;
}

void SdlInput::endFrameEvents() {
    if (!wheel_.active) return;
    // The fingers go down in one frame and move from the next, so the press is seen at its start.
    if (wheel_.framesSinceBegin++ == 0) return;
    // Spread is set to exactly the target, so this comparison turns false after one move, until
    // another notch changes the target.
    if (wheel_.target != wheel_.spread) {
        wheel_.spread = wheel_.target;
        placePinch(wheel_.centre, {wheel_.spread / 2, 0}, false);
        return;
    }
    // Counts frames in a row without a notch; wheel() sets it back to zero, so slow scrolling
    // stays one gesture.
    if (++wheel_.idleFrames >= kPinchReleaseFrames) {
        const float half = wheel_.spread / 2;
        input_.touchUp(0, {wheel_.centre.x + half, wheel_.centre.y});
        input_.touchUp(1, {wheel_.centre.x - half, wheel_.centre.y});
        // Clearing the state frees ids 0 and 1 for the mouse and for touches.
        wheel_ = {};
    }
}

// Finger 0 sits at centre + half and finger 1 opposite it. Both are reported together, so Input
// does not see half a pinch.
void SdlInput::placePinch(Vec2 centre, Vec2 half, bool began) {
    const Vec2 first{centre.x + half.x, centre.y + half.y};
    const Vec2 second{centre.x - half.x, centre.y - half.y};
    if (began) {
        input_.touchDown(0, first);
        input_.touchDown(1, second);
    } else {
        input_.touchMove(0, first);
        input_.touchMove(1, second);
    }
}

// Starts at 1 while the mouse holds finger 0. With ids 0 and 2 in use it returns 1.
int SdlInput::freeFingerId() const {
    for (int id = mouseDown_ ? 1 : 0;; ++id) {
        const bool used =
            std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
        if (!used) return id;
    }
}

void SdlInput::finger(const SDL_TouchFingerEvent& event, const WindowMetrics& window) {
    // SDL gives touch positions as fractions from the top-left: (0.25, 0.25) on a 1000 x 800
    // drawable is (250, 600).
    const Vec2 at{event.x * static_cast<float>(window.drawableWidth),
                  (1.0f - event.y) * static_cast<float>(window.drawableHeight)};
    auto known = fingers_.find(event.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        // A finger turned away here gets no entry in the map, so its later moves and its release
        // are ignored as well.
        if (known != fingers_.end() || wheel_.active || ctrlPinch_.active) return;
        const int id = freeFingerId();
        fingers_[event.fingerId] = id;
        input_.touchDown(id, at);
    } else if (known != fingers_.end()) {
        if (event.type == SDL_FINGERMOTION) {
            input_.touchMove(known->second, at);
        } else {
            input_.touchUp(known->second, at);
            fingers_.erase(known);
        }
    }
}

void SdlInput::key(const SDL_KeyboardEvent& event, bool down) {
    // Auto-repeat is dropped, so a held key gives one keyDown.
    if (event.repeat != 0) return;
    std::string name = SDL_GetKeyName(event.keysym.sym);
    if (name.empty()) return;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (down) {
        input_.keyDown(std::move(name));
    } else {
        input_.keyUp(std::move(name));
    }
}

}  // namespace brindle::player
