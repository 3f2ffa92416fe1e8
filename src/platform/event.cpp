/*
 * Builds bindings from class-table entries and runs an event: the bindings in order, each under
 * its target's own guard, then the listeners, each behind the call boundary.
 */
#include "platform/event.hpp"

#include "base/log.hpp"
#include "platform/call_boundary.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

PersistentCall::PersistentCall(Ref<Component> callee, const MethodInfo& entry, BindingArgument arg)
    : target(std::move(callee)), method(entry.name), argument(std::move(arg)), invoker(entry.invoke) {}

void Event::invoke() const {
    // Bindings and listeners may change the event (a handler rebinding its own button);
    // iterate over copies.
    auto calls = persistentCalls;
    for (const PersistentCall& call : calls) {
        Component* target = call.target.get();
        if (!target) {
            logWarning("binding to '" + call.method + "' skipped: its target is gone");
            continue;
        }
        target->callGuarded(call.method, [&] { call.invoker(*target, call.argument); });
    }
    // Copied only now, after the bindings have run, so a listener added by a binding still runs in
    // this same invoke().
    auto listeners = listeners_;
    for (auto& l : listeners) detail::callAtBoundary(l, [] { return std::string("an event listener"); });
}

}  // namespace brindle
