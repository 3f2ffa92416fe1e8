// Owns the routines started on components and resumes them at the frame's wait points.
#pragma once

#include <memory>
#include <vector>

#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace brindle {

class Component;

struct RoutineState {
    uint64_t id = 0;
    ObjectId owner;
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost coroutine waiting; resumed next
    WaitCondition wait;
    bool handedOver = false;  // leaf is a sub-routine starting or its caller resuming: run it now
    bool cancelled = false;
    bool finished = false;
};

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(Component& owner);

    // Resumes routines whose timed, next-frame or asynchronous wait is over.
    void resumeWaits(double time, uint64_t frame);
    // Resumes routines waiting for the end of `frame`.
    void resumeEndOfFrame(uint64_t frame);

    size_t size() const { return routines_.size(); }

  private:
    void resume(RoutineState& state);
    void cancel(RoutineState& state);
    void release(RoutineState& state);
    void compact();

    std::vector<std::unique_ptr<RoutineState>> routines_;
    RoutineState* running_ = nullptr;
    uint64_t nextId_ = 1;
};

}  // namespace brindle
