// Animator: runs an AnimatorController on its object, playing the current state's clip.
//
// Parameters start at the controller's defaults when the animator first wakes. Each update
// advances the current state (not in the frame it was entered), takes at most one transition
// whose conditions hold (consuming the triggers it tested), and samples the state's clip. Setting
// an undeclared parameter is logged and ignored, as scene bindings may name one by mistake.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/animator_controller.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class Animator final : public Component {
  public:
    std::shared_ptr<AnimatorController> controller() const { return controller_; }
    // Starts the new controller over: its parameters' defaults and its default state.
    void setController(std::shared_ptr<AnimatorController> controller);

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // "" when there is no controller.
    std::string currentStateName() const;
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    // Seconds spent in the current state (scaled by its speed).
    double stateTime() const { return stateTime_; }
    // Enters a state at once; false for an unknown name.
    bool play(std::string_view stateName);

    static void describe(ClassBuilder<Animator>& c);

  protected:
    void awake() override;
    void update() override;

  private:
    void reset();
    void enter(int state);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool writeParameter(std::string_view name, AnimatorParameterType type, bool value);

    std::shared_ptr<AnimatorController> controller_;
    std::map<std::string, bool, std::less<>> values_;
    int state_ = -1;
    double stateTime_ = 0;
    uint64_t enteredFrame_ = 0;
};

}  // namespace brindle
