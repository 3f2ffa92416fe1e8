#include "platform/routine_scheduler.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "platform/call_boundary.hpp"
#include "platform/check.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"

namespace brindle {

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_) s->root = Routine{};
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = owner.id();
    state->root = std::move(routine);
    state->leaf = state->root.handle();
    state->root.handle().promise().state = state.get();
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    ++owner.routineCount_;
    // Runs at once up to its first wait, as a direct call would.
    resume(s);
    return s.finished || s.cancelled ? RoutineHandle{} : RoutineHandle{s.id};
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& s : routines_)
        if (s->id == handle.id) cancel(*s);
}

void RoutineScheduler::stopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& s : routines_)
        if (s->owner == owner.id()) cancel(*s);
}

void RoutineScheduler::cancel(RoutineState& s) {
    if (s.cancelled || s.finished) return;
    s.cancelled = true;
    // A routine that stops itself (or its object) keeps running to its next wait; its frame
    // is destroyed once it has suspended.
    if (&s != running_) release(s);
}

void RoutineScheduler::release(RoutineState& s) {
    if (auto* c = static_cast<Component*>(detail::resolveObject(s.owner))) --c->routineCount_;
    s.owner = {};
    s.wait = {};
    s.root = Routine{};
    s.leaf = {};
}

void RoutineScheduler::resume(RoutineState& s) {
    RoutineState* outer = running_;
    running_ = &s;
    s.wait = {};
    do {
        s.handedOver = false;
        s.leaf.resume();
    } while (s.handedOver);
    running_ = outer;
    if (s.root.done() && !s.cancelled) {
        s.finished = true;
        // A failure escaped the routine (an exception, a stale Ref in a release build): it ends
        // here with a log line.
        if (auto ex = s.root.handle().promise().exception) {
            auto* c = static_cast<Component*>(detail::resolveObject(s.owner));
            detail::reportAbandonedCall(c ? c->describeCall("routine") : std::string("routine"), ex);
        }
        release(s);
    } else if (s.cancelled) {
        release(s);
    }
}

void RoutineScheduler::resumeWaits(double time, uint64_t frame) {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished || s.cancelled) continue;
        const WaitCondition& w = s.wait;
        bool due = (w.kind == WaitCondition::Kind::Seconds && time >= w.untilTime) ||
                   (w.kind == WaitCondition::Kind::NextFrame && frame >= w.frame) ||
                   (w.kind == WaitCondition::Kind::Async && w.async && w.async->ready());
        if (due) resume(s);
    }
    compact();
}

void RoutineScheduler::resumeEndOfFrame(uint64_t frame) {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished || s.cancelled) continue;
        if (s.wait.kind == WaitCondition::Kind::EndOfFrame && s.wait.frame <= frame) resume(s);
    }
    compact();
}

void RoutineScheduler::compact() {
    if (running_) return;  // a nested resume: the outer pass compacts
    std::erase_if(routines_, [](const auto& s) { return s->finished || s->cancelled; });
}

namespace detail {
bool handOver(RoutineState* state, std::coroutine_handle<> next) noexcept {
    if (!state) return false;
    state->leaf = next;
    state->handedOver = true;
    return true;
}

void suspendOn(Routine::Handle h, WaitCondition condition) {
    RoutineState* s = h.promise().state;
    // Resumed by hand instead of by the scheduler: it stays suspended until its owner drops it.
    if (!BRINDLE_CHECK(s, "a routine must be started with Component::startRoutine before it waits")) return;
    s->wait = std::move(condition);
    s->leaf = h;
}
}  // namespace detail

}  // namespace brindle
