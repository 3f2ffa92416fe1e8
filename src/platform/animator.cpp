/*
 * Steps a game object through the states of its controller and poses it with the current state's
 * clip. The parameter setters only write to values_; update later tests them against the
 * transitions. A state is started through enter, which sets its time back to 0. state_ indexes the
 * controller's states, with -1 while nothing runs, and values_ holds an entry for each parameter
 * declared when reset last ran.
 */
#include "platform/animator.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/time.hpp"

namespace brindle {

void Animator::setController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    reset();
}

void Animator::reset() {
    values_.clear();
    state_ = -1;
    if (!controller_) return;
    // Triggers start unset whatever their default says.
    for (const AnimatorParameter& p : controller_->parameters)
        values_[p.name] = p.type == AnimatorParameterType::Bool && p.defaultValue;
    if (!controller_->states.empty()) enter(controller_->defaultState);
}

// A controller given before waking was already started by setController, so parameter values and a
// state chosen since then are kept.
void Animator::awake() {
    if (controller_ && state_ < 0) reset();
}

void Animator::enter(int state) {
    state_ = state;
    stateTime_ = 0;
    // update compares this with the current frame, so a state entered this frame begins at time 0
    // rather than one delta in.
    enteredFrame_ = Engine::currentOrNull() ? Time::frameCount() : 0;
}

bool Animator::writeParameter(std::string_view name, AnimatorParameterType type, bool value) {
    const AnimatorParameter* p = controller_ ? controller_->findParameter(name) : nullptr;
    if (!p || p->type != type) {
        logWarning("animator on '" + gameObject().path() + "' has no " +
                   (type == AnimatorParameterType::Bool ? "bool" : "trigger") + " parameter '" +
                   std::string(name) + "'");
        return false;
    }
    values_.find(name)->second = value;
    return true;
}

void Animator::setBool(std::string_view name, bool value) {
    writeParameter(name, AnimatorParameterType::Bool, value);
}

bool Animator::getBool(std::string_view name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

void Animator::setTrigger(std::string_view name) {
    writeParameter(name, AnimatorParameterType::Trigger, true);
}

void Animator::resetTrigger(std::string_view name) {
    writeParameter(name, AnimatorParameterType::Trigger, false);
}

std::string Animator::currentStateName() const {
    return controller_ && state_ >= 0 ? controller_->states[static_cast<size_t>(state_)].name : std::string();
}

bool Animator::play(std::string_view stateName) {
    int s = controller_ ? controller_->findState(stateName) : -1;
    if (s < 0) {
        logWarning("animator on '" + gameObject().path() + "' has no state '" + std::string(stateName) + "'");
        return false;
    }
    enter(s);
    return true;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter* p = controller_->findParameter(c.parameter);
        bool value = getBool(c.parameter);
        if (p->type == AnimatorParameterType::Trigger ? !value : value != c.value) return false;
    }
    if (t.exitTime) {
        const auto& clip = controller_->states[static_cast<size_t>(state_)].clip;
        // stateTime_ is not wrapped, so an exit time above 1 counts whole passes: 2.5 on a 2
        // second clip waits until 5 seconds. A state with no clip, or one of length 0, does not
        // wait.
        if (clip && clip->length() > 0 && stateTime_ < *t.exitTime * clip->length()) return false;
    }
    return true;
}

void Animator::update() {
    if (!controller_ || state_ < 0) return;
    const AnimatorState* state = &controller_->states[static_cast<size_t>(state_)];
    if (Time::frameCount() != enteredFrame_) stateTime_ += Time::deltaTime() * state->speed;
    for (const AnimatorTransition& t : controller_->transitions) {
        // The first match in list order wins. A transition into the current state is skipped, so
        // one from any state cannot keep restarting its own target.
        if ((t.from >= 0 && t.from != state_) || t.to == state_ || !conditionsHold(t)) continue;
        // Only the transition that is taken uses up its triggers; others stay set for a later
        // update or until resetTrigger.
        for (const AnimatorCondition& c : t.conditions)
            if (controller_->findParameter(c.parameter)->type == AnimatorParameterType::Trigger)
                values_.find(c.parameter)->second = false;
        enter(t.to);
        // Makes the sampling below use the new state's clip, at time 0, in this same update.
        state = &controller_->states[static_cast<size_t>(state_)];
        break;
    }
    if (state->clip) state->clip->sample(transform(), state->clip->clipTime(stateTime_));
}

void Animator::describe(ClassBuilder<Animator>& c) {
    c.property<bool>("enabled", &Animator::enabled, &Animator::setEnabled)
        .property<std::shared_ptr<AnimatorController>>("controller", &Animator::controller,
                                                       &Animator::setController);
}

}  // namespace brindle
