/*
 * Builds an AnimatorController from JSON and looks up its states and parameters by name. fromJson
 * reads the parameters, then the states, then the default state and the transitions, because the
 * later parts name entries of the earlier ones. Reading stops at the first error, and errors
 * inside a list say which entry they belong to, as in "state 2: an object". A controller returned
 * by fromJson has at least one state, and its state indexes and condition parameters all resolve,
 * which Animator relies on when it uses them without a check.
 */
#include "platform/animator_controller.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brindle {

namespace {

constexpr size_t kMaxEntries = 1024;

Status<> readString(const nlohmann::json& j, const char* key, std::string& out) {
    // contains comes first because operator[] on a const json needs the key to exist.
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        return Error{std::string("\"") + key + "\" is a non-empty string"};
    out = j[key].get<std::string>();
    return {};
}

Status<> readParameters(const nlohmann::json& j, AnimatorController& c) {
    if (!j.is_array() || j.size() > kMaxEntries) return Error{"\"parameters\" is an array"};
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& p = j[i];
        std::string where = "parameter " + std::to_string(i) + ": ";
        if (!p.is_object()) return Error{where + "an object"};
        AnimatorParameter param;
        if (Status<> read = readString(p, "name", param.name); !read)
            return Error{where + read.error().message};
        std::string type = p.value("type", std::string("bool"));
        if (type == "trigger") {
            param.type = AnimatorParameterType::Trigger;
        } else if (type != "bool") {
            return Error{where + "\"type\" is bool or trigger"};
        }
        if (p.contains("default")) {
            if (!p["default"].is_boolean()) return Error{where + "\"default\" is true or false"};
            param.defaultValue = p["default"].get<bool>();
        }
        // Tested before the push, so the parameter does not find itself. Names have to be unique
        // because conditions refer to parameters by name and Animator keeps their values in a map
        // by name.
        if (c.findParameter(param.name)) return Error{where + "'" + param.name + "' is declared twice"};
        c.parameters.push_back(std::move(param));
    }
    return {};
}

Status<> readStates(const nlohmann::json& j, AnimatorController& c,
                    const AnimatorController::ClipLoader& loadClip) {
    // At least one state is needed so that defaultState, 0 unless the JSON names another, is a
    // valid index.
    if (!j.is_array() || j.empty() || j.size() > kMaxEntries) return Error{"\"states\" is a non-empty array"};
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& s = j[i];
        std::string where = "state " + std::to_string(i) + ": ";
        if (!s.is_object()) return Error{where + "an object"};
        AnimatorState state;
        if (Status<> read = readString(s, "name", state.name); !read)
            return Error{where + read.error().message};
        if (c.findState(state.name) >= 0) return Error{where + "'" + state.name + "' is declared twice"};
        // Without a clip, or with null, the state plays nothing and exit times out of it do not
        // wait.
        if (s.contains("clip") && !s["clip"].is_null()) {
            auto clip = loadClip(s["clip"]);
            if (!clip) return Error{where + "clip: " + clip.error().message};
            state.clip = std::move(clip).value();
        }
        if (s.contains("speed")) {
            // Zero and negative speeds pass. At speed 0 the state's time stays at 0, so an exit
            // time above 0 is not reached if its clip has a length.
            if (!s["speed"].is_number() || !std::isfinite(s["speed"].get<float>()))
                return Error{where + "\"speed\" is a number"};
            state.speed = s["speed"].get<float>();
        }
        c.states.push_back(std::move(state));
    }
    return {};
}

// Runs after the parameters and states are read, since the names here are resolved against them.
Status<> readTransitions(const nlohmann::json& j, AnimatorController& c) {
    if (!j.is_array() || j.size() > kMaxEntries) return Error{"\"transitions\" is an array"};
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& t = j[i];
        std::string where = "transition " + std::to_string(i) + ": ";
        if (!t.is_object()) return Error{where + "an object"};
        AnimatorTransition tr;
        std::string from, to;
        if (Status<> read = readString(t, "from", from); !read) return Error{where + read.error().message};
        if (Status<> read = readString(t, "to", to); !read) return Error{where + read.error().message};
        // -1 stands both for any state and for a name that was not found, so the check below tests
        // for the word "any" first. A state called "any" cannot be picked as a source by its name.
        tr.from = from == "any" ? -1 : c.findState(from);
        tr.to = c.findState(to);
        if (from != "any" && tr.from < 0) return Error{where + "no state '" + from + "'"};
        if (tr.to < 0) return Error{where + "no state '" + to + "'"};
        if (t.contains("conditions")) {
            if (!t["conditions"].is_array()) return Error{where + "\"conditions\" is an array"};
            for (const auto& cond : t["conditions"]) {
                AnimatorCondition condition;
                if (!cond.is_object()) return Error{where + "a condition is an object"};
                if (Status<> read = readString(cond, "parameter", condition.parameter); !read)
                    return Error{where + read.error().message};
                const AnimatorParameter* p = c.findParameter(condition.parameter);
                if (!p) return Error{where + "no parameter '" + condition.parameter + "'"};
                if (cond.contains("is")) {
                    // Triggers take no "is". A bool without it keeps the default of true, so
                    // {"parameter": "rec"} waits for rec to be true.
                    if (p->type != AnimatorParameterType::Bool || !cond["is"].is_boolean())
                        return Error{where + "\"is\" is true or false, for bool parameters"};
                    condition.value = cond["is"].get<bool>();
                }
                tr.conditions.push_back(std::move(condition));
            }
        }
        if (t.contains("exitTime")) {
            // Values above 1 pass: 2 means two full lengths of the clip.
            if (!t["exitTime"].is_number() || t["exitTime"].get<float>() < 0)
                return Error{where + "\"exitTime\" is a fraction of the clip, 0 or more"};
            tr.exitTime = t["exitTime"].get<float>();
        }
        c.transitions.push_back(std::move(tr));
    }
    return {};
}

}  // namespace

int AnimatorController::findState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the parameters vector, so adding a parameter can leave it dangling.
const AnimatorParameter* AnimatorController::findParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

Result<std::shared_ptr<AnimatorController>> AnimatorController::fromJson(const nlohmann::json& j,
                                                                         const ClipLoader& loadClip) {
    if (!j.is_object()) return Error{"an animator controller is an object"};
    auto c = std::make_shared<AnimatorController>();
    if (j.contains("name") && j["name"].is_string()) c->setName(j["name"].get<std::string>());
    if (j.contains("parameters"))
        if (Status<> read = readParameters(j["parameters"], *c); !read) return read.error();
    if (!j.contains("states")) return Error{"\"states\" is missing"};
    if (Status<> read = readStates(j["states"], *c, loadClip); !read) return read.error();
    // Needs the states to be read already. Without the key the first state is the default.
    if (j.contains("defaultState")) {
        std::string name;
        if (Status<> read = readString(j, "defaultState", name); !read) return read.error();
        c->defaultState = c->findState(name);
        if (c->defaultState < 0) return Error{"no state '" + name + "' for \"defaultState\""};
    }
    if (j.contains("transitions"))
        if (Status<> read = readTransitions(j["transitions"], *c); !read) return read.error();
    return c;
}

}  // namespace brindle
