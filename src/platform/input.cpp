/*
 * Turns queued device events into the touch and key state of one frame. beginFrame() first ages
 * last frame's state, then applies held-back events followed by newly queued ones, and returns
 * those that took effect. The static accessors read the state of the current engine's input, so
 * their answers hold until its next beginFrame().
 */
#include "platform/input.hpp"

#include <algorithm>

#include "platform/engine.hpp"

namespace brindle {

std::vector<InputEvent> Input::beginFrame() {
    // An ended touch stays listed for exactly one frame, so it is dropped only now.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    pressed_.clear();
    released_.clear();

    // Held-back ends go first: they are older than anything queued since, and the finger must be
    // free before a new press of it is applied.
    std::vector<InputEvent> events = std::move(deferred_);
    deferred_.clear();
    events.insert(events.end(), std::make_move_iterator(queued_.begin()),
                  std::make_move_iterator(queued_.end()));
    queued_.clear();

    std::vector<InputEvent> applied;
    applied.reserve(events.size());
    for (InputEvent& e : events) {
        auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.kind) {
            case InputEvent::Kind::TouchDown:
                if (touch != touches_.end()) continue;
                touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
                break;
            case InputEvent::Kind::TouchMove:
                if (touch == touches_.end()) continue;
                // A touch that began in this frame stays Began with no delta; only its position
                // follows the move. Otherwise moves add up: from x = 10 to 14 and then 19 gives 4
                // + 5 = 9.
                if (touch->phase != TouchPhase::Began) {
                    touch->deltaPosition = touch->deltaPosition + (e.position - touch->position);
                    touch->phase = TouchPhase::Moved;
                }
                touch->position = e.position;
                break;
            case InputEvent::Kind::TouchUp:
            case InputEvent::Kind::TouchCancel:
                if (touch == touches_.end()) continue;
                // Ending it now would overwrite Began before frame code sees it. The event waits
                // for the next frame and is left out of this frame's applied list.
                if (touch->phase == TouchPhase::Began) {
                    deferred_.push_back(std::move(e));
                    continue;
                }
                touch->deltaPosition = touch->deltaPosition + (e.position - touch->position);
                touch->position = e.position;
                touch->phase = e.kind == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                break;
            case InputEvent::Kind::KeyDown:
                held_.insert(e.key);
                pressed_.insert(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                // A key pressed and released in one frame ends up in both pressed_ and released_,
                // but not held_.
                held_.erase(e.key);
                released_.insert(e.key);
                break;
        }
        applied.push_back(std::move(e));
    }
    return applied;
}

int Input::touchCount() {
    return static_cast<int>(Engine::current().input().touches().size());
}

Touch Input::getTouch(int index) {
    const auto& t = Engine::current().input().touches();
    // A stale index yields a default Touch, whose phase is Began, so check touchCount() first.
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

bool Input::getKey(std::string_view name) {
    return Engine::current().input().keyHeld(name);
}
bool Input::getKeyDown(std::string_view name) {
    return Engine::current().input().keyPressed(name);
}
bool Input::getKeyUp(std::string_view name) {
    return Engine::current().input().keyReleased(name);
}

}  // namespace brindle
