// AnimatorController: the state machine an Animator runs.
//
// States are named and play a clip each (or nothing); one is the default. Parameters are flags
// (bool) or triggers (a flag that a transition using it resets). A transition goes from a state,
// or from any state, to another when all its conditions hold and, if it has an exit time, once the
// state has played that fraction of its clip.
//
//   {"parameters": [{"name": "rec", "type": "bool"}, {"name": "go", "type": "trigger"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "anims/idle.anim.json"}, {"name": "Rec", "clip": {...}}],
//    "transitions": [{"from": "Idle", "to": "Rec", "conditions": [{"parameter": "rec", "is": true}]},
//                    {"from": "any", "to": "Idle", "conditions": [{"parameter": "go"}]}]}
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/animation_clip.hpp"
#include "platform/asset.hpp"

namespace brindle {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // for bool parameters; a trigger holds when set
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // fraction of the clip
};

class AnimatorController final : public Asset {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int findState(std::string_view name) const;
    const AnimatorParameter* findParameter(std::string_view name) const;

    using ClipLoader = std::function<Result<std::shared_ptr<AnimationClip>>(const nlohmann::json&)>;
    static Result<std::shared_ptr<AnimatorController>> fromJson(const nlohmann::json& j,
                                                                const ClipLoader& loadClip);
};

}  // namespace brindle
