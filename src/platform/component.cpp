/*
 * Drives the lifecycle hooks of a component through flags that record which hooks have run.
 * Changes of the enabled flag go through refreshEnabledState, which compares the wanted state with
 * the last hook called and runs onEnable or onDisable only on a difference. The run functions
 * catch whatever a hook throws and report it, so the flags advance even when a hook fails.
 */
#include "platform/component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "base/log.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"

namespace brindle {

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshEnabledState();
}

void Component::refreshEnabledState() {
    if (destroyed_) return;
    bool shouldBeEnabled = enabled_ && gameObject_->activeInHierarchy();
    if (shouldBeEnabled && !enabledCalled_) {
        runEnable();
    } else if (!shouldBeEnabled && enabledCalled_) {
        runDisable();
    }
}

void Component::runAwake() {
    if (awoken_ || destroyed_) return;
    // Set before the hook, so a nested call cannot run awake twice and a failed awake is not
    // retried.
    awoken_ = true;
    try {
        awake();
    } catch (...) {
        hookFailed("awake");
    }
}

void Component::runEnable() {
    // Set first so that a setEnabled(false) inside onEnable sees the component as enabled and runs
    // onDisable at once.
    enabledCalled_ = true;
    try {
        onEnable();
    } catch (...) {
        hookFailed("onEnable");
    }
}

void Component::runDisable() {
    enabledCalled_ = false;
    try {
        onDisable();
    } catch (...) {
        hookFailed("onDisable");
    }
}

void Component::runStart() {
    started_ = true;
    try {
        start();
    } catch (...) {
        hookFailed("start");
    }
}

void Component::runDestroy() {
    if (destroyed_) return;
    // Must come before destroyed_ is set, so onDisable is paired with the earlier onEnable;
    // routines are stopped after it, which covers ones that onDisable starts.
    if (enabledCalled_) runDisable();
    stopAllRoutines();
    // From here on, setEnabled calls no hooks and startRoutine refuses, even from within
    // onDestroy.
    destroyed_ = true;
    // A component whose object was never active gets no onDestroy, as it had no awake to undo.
    if (!awoken_) return;
    try {
        onDestroy();
    } catch (...) {
        hookFailed("onDestroy");
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        logWarning("routine not started: object '" + gameObject_->path() + "' is inactive");
        return {};
    }
    return Engine::current().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    if (handle) Engine::current().routines().stop(handle);
}

void Component::stopAllRoutines() {
    if (routineCount_ > 0) Engine::current().routines().stopAll(*this);
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? demangled.get() : mangled;
    // Drops the namespace: "brindle::BoxCollider" becomes "BoxCollider".
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

void Component::hookFailed(std::string_view hook) const {
    detail::reportAbandonedCall(describeCall(hook), std::current_exception());
}

std::string Component::describeCall(std::string_view what) const {
    return std::string(what) + " of " + typeName() + " on '" + gameObject_->path() + "'";
}

}  // namespace brindle
