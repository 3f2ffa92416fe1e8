// Events with persistent bindings, as buttons and scene events carry them.
//
// A binding names a target component, a method of its class table and an optional argument
// (a number, a string, a flag or an object of the scene); the scene file sets them. The method
// is found in the class table once, when the binding is made, and kept with it: a press calls it
// straight away. Code may add listeners as well. invoke() calls the bindings in order, then the
// listeners.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/object.hpp"

namespace brindle {

class Component;
class GameObject;
struct MethodInfo;

struct BindingArgument {
    std::variant<std::monostate, bool, int, float, std::string> value;
    Ref<GameObject> object;  // set when the argument is an object of the scene
};

// How a class table calls one of its methods on a component.
using MethodInvoker = std::function<void(Component&, const BindingArgument&)>;

struct PersistentCall {
    // `entry` is the method in the target class's table; its name and invoker are copied, so the call
    // stays valid whatever becomes of the registry it came from.
    PersistentCall(Ref<Component> callee, const MethodInfo& entry, BindingArgument arg = {});

    Ref<Component> target;
    std::string method;
    BindingArgument argument;
    MethodInvoker invoker;
};

class Event {
  public:
    std::vector<PersistentCall> persistentCalls;

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void invoke() const;

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace brindle
