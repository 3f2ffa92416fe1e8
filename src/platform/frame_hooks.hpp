// Frame hooks: work outside the scene that runs in a phase of every engine frame (a backend
// polling its worker, the tracker, the renderer), registered for as long as a subscription lives.
//
//   HookSubscription hook_ = engine.addHook(FramePhase::Events, [this] { poll(); });
//   ...                                  // runs in every frame's Events phase
//   hook_.reset();                       // or let it go out of scope: the hook runs no more
//
// Hooks of a phase run in the order they were added. A hook may drop any subscription while
// its phase runs, its own included: a hook dropped that way does not run again, not even later
// in the same phase; one added while a phase runs waits for that phase of the next frame.
//
// A subscription should not outlive its engine (what the hook reaches normally goes with the
// engine); when one does, dropping it does nothing.
#pragma once

#include <functional>
#include <memory>

namespace brindle {

enum class FramePhase { Events, Render, FrameEnd };

class FrameHooks;

// Keeps a hook registered; move-only. A default-constructed one holds no hook.
class [[nodiscard]] HookSubscription {
  public:
    HookSubscription() = default;
    HookSubscription(HookSubscription&& other) noexcept;
    // Drops the hook held so far, then takes over `other`'s.
    HookSubscription& operator=(HookSubscription&& other) noexcept;
    ~HookSubscription() { reset(); }

    // Removes the hook now (nothing when none is held or its engine is gone).
    void reset();

  private:
    friend class FrameHooks;
    struct Table;
    HookSubscription(std::weak_ptr<Table> table, int id) : table_(std::move(table)), id_(id) {}

    std::weak_ptr<Table> table_;
    int id_ = 0;
};

// The hooks of one engine, by phase.
class FrameHooks {
  public:
    using Hook = std::function<void()>;

    FrameHooks();
    ~FrameHooks();
    FrameHooks(const FrameHooks&) = delete;
    FrameHooks& operator=(const FrameHooks&) = delete;

    HookSubscription add(FramePhase phase, Hook hook);
    // Runs the hooks of `phase` that were registered when it began and still are.
    void run(FramePhase phase);

  private:
    std::shared_ptr<HookSubscription::Table> table_;
};

}  // namespace brindle
