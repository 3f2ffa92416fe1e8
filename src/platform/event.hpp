// Events with persistent bindings, as buttons and scene events carry them.
//
// A binding names a target component, a method of its class table and an optional argument
// (a number, a string, a flag or an object of the scene); the scene file sets them. Code may
// add listeners as well. invoke() calls the bindings in order, then the listeners.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/object.hpp"

namespace brindle {

class Component;
class GameObject;

struct BindingArgument {
    std::variant<std::monostate, bool, int, float, std::string> value;
    Ref<GameObject> object;  // set when the argument is an object of the scene
};

struct PersistentCall {
    Ref<Component> target;
    std::string method;
    BindingArgument argument;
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
