// Component: the unit of behaviour placed on a GameObject.
//
// Lifecycle, per component, all on the main thread:
//   awake      once, the first time its object is active in the hierarchy (even when disabled)
//   onEnable   each time it becomes active in the hierarchy and enabled
//   start      once, before its first update (in the frame after it was first enabled)
//   update     each frame while active and enabled
//   onGUI      each interface pass while active and enabled
//   onDisable  each time it stops being active and enabled
//   onDestroy  once, when it or its object is destroyed (end of frame)
// Activation changes call awake/onEnable/onDisable at once, inside setActive/setEnabled.
//
// Routines (coroutines, see routine.hpp) are started on a component and stop for good when its
// object becomes inactive or is destroyed; disabling only the component does not stop them.
//
// A hook that fails (throws, or dereferences a stale Ref in a release build) is abandoned with
// an error naming the hook, the class and the object path; the lifecycle goes on as if it had
// returned.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "platform/call_boundary.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace brindle {

class GameObject;
class Transform;

class Component : public Object {
  public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts `routine` at once; it runs until its first wait. A routine cannot start on an
    // inactive object (it is dropped with a log line and a null handle is returned).
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // The class name used by scene files and logs (set by the class registry, else typeid).
    virtual std::string typeName() const;

    // Runs code on behalf of this component where the engine calls into it (a bound event call):
    // a failure abandons the call with an error naming `what`, the class and the object path.
    template <class Call>
    void callGuarded(std::string_view what, Call&& call) {
        detail::callAtBoundary(std::forward<Call>(call), [&] { return describeCall(what); });
    }

  protected:
    Component() = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyed_ = false;      // onDestroy ran
    int routineCount_ = 0;

    void runAwake();
    void runEnable();
    void runDisable();
    void runStart();
    // Per frame: a plain virtual call in a try block, which costs nothing until a hook throws.
    void runUpdate() {
        try {
            update();
        } catch (...) {
            hookFailed("update");
        }
    }
    void runGUI() {
        try {
            onGUI();
        } catch (...) {
            hookFailed("onGUI");
        }
    }
    void runDestroy();
    void refreshEnabledState();
    // Inside a catch block: logs that `hook` was abandoned and why.
    [[gnu::cold]] void hookFailed(std::string_view hook) const;
    // "<what> of <class> on '<object path>'".
    std::string describeCall(std::string_view what) const;
};

}  // namespace brindle
