#include "platform/animator_controller.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brindle {

namespace {

constexpr size_t kMaxEntries = 1024;

std::string readString(const nlohmann::json& j, const char* key, std::string& out) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        return std::string("\"") + key + "\" is a non-empty string";
    out = j[key].get<std::string>();
    return {};
}

std::string readParameters(const nlohmann::json& j, AnimatorController& c) {
    if (!j.is_array() || j.size() > kMaxEntries) return "\"parameters\" is an array";
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& p = j[i];
        std::string where = "parameter " + std::to_string(i) + ": ";
        if (!p.is_object()) return where + "an object";
        AnimatorParameter param;
        if (auto err = readString(p, "name", param.name); !err.empty()) return where + err;
        std::string type = p.value("type", std::string("bool"));
        if (type == "trigger") {
            param.type = AnimatorParameterType::Trigger;
        } else if (type != "bool") {
            return where + "\"type\" is bool or trigger";
        }
        if (p.contains("default")) {
            if (!p["default"].is_boolean()) return where + "\"default\" is true or false";
            param.defaultValue = p["default"].get<bool>();
        }
        if (c.findParameter(param.name)) return where + "'" + param.name + "' is declared twice";
        c.parameters.push_back(std::move(param));
    }
    return {};
}

std::string readStates(const nlohmann::json& j, AnimatorController& c,
                       const AnimatorController::ClipLoader& loadClip) {
    if (!j.is_array() || j.empty() || j.size() > kMaxEntries) return "\"states\" is a non-empty array";
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& s = j[i];
        std::string where = "state " + std::to_string(i) + ": ";
        if (!s.is_object()) return where + "an object";
        AnimatorState state;
        if (auto err = readString(s, "name", state.name); !err.empty()) return where + err;
        if (c.findState(state.name) >= 0) return where + "'" + state.name + "' is declared twice";
        if (s.contains("clip") && !s["clip"].is_null()) {
            std::string err;
            state.clip = loadClip(s["clip"], err);
            if (!state.clip) return where + "clip: " + err;
        }
        if (s.contains("speed")) {
            if (!s["speed"].is_number() || !std::isfinite(s["speed"].get<float>()))
                return where + "\"speed\" is a number";
            state.speed = s["speed"].get<float>();
        }
        c.states.push_back(std::move(state));
    }
    return {};
}

std::string readTransitions(const nlohmann::json& j, AnimatorController& c) {
    if (!j.is_array() || j.size() > kMaxEntries) return "\"transitions\" is an array";
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& t = j[i];
        std::string where = "transition " + std::to_string(i) + ": ";
        if (!t.is_object()) return where + "an object";
        AnimatorTransition tr;
        std::string from, to;
        if (auto err = readString(t, "from", from); !err.empty()) return where + err;
        if (auto err = readString(t, "to", to); !err.empty()) return where + err;
        tr.from = from == "any" ? -1 : c.findState(from);
        tr.to = c.findState(to);
        if (from != "any" && tr.from < 0) return where + "no state '" + from + "'";
        if (tr.to < 0) return where + "no state '" + to + "'";
        if (t.contains("conditions")) {
            if (!t["conditions"].is_array()) return where + "\"conditions\" is an array";
            for (const auto& cond : t["conditions"]) {
                AnimatorCondition condition;
                if (!cond.is_object()) return where + "a condition is an object";
                if (auto err = readString(cond, "parameter", condition.parameter); !err.empty())
                    return where + err;
                const AnimatorParameter* p = c.findParameter(condition.parameter);
                if (!p) return where + "no parameter '" + condition.parameter + "'";
                if (cond.contains("is")) {
                    if (p->type != AnimatorParameterType::Bool || !cond["is"].is_boolean())
                        return where + "\"is\" is true or false, for bool parameters";
                    condition.value = cond["is"].get<bool>();
                }
                tr.conditions.push_back(std::move(condition));
            }
        }
        if (t.contains("exitTime")) {
            if (!t["exitTime"].is_number() || t["exitTime"].get<float>() < 0)
                return where + "\"exitTime\" is a fraction of the clip, 0 or more";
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

const AnimatorParameter* AnimatorController::findParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

AnimatorControllerLoadResult AnimatorController::fromJson(const nlohmann::json& j,
                                                          const ClipLoader& loadClip) {
    if (!j.is_object()) return {nullptr, "an animator controller is an object"};
    auto c = std::make_shared<AnimatorController>();
    if (j.contains("name") && j["name"].is_string()) c->setName(j["name"].get<std::string>());
    if (j.contains("parameters"))
        if (auto err = readParameters(j["parameters"], *c); !err.empty()) return {nullptr, err};
    if (!j.contains("states")) return {nullptr, "\"states\" is missing"};
    if (auto err = readStates(j["states"], *c, loadClip); !err.empty()) return {nullptr, err};
    if (j.contains("defaultState")) {
        std::string name;
        if (auto err = readString(j, "defaultState", name); !err.empty()) return {nullptr, err};
        c->defaultState = c->findState(name);
        if (c->defaultState < 0) return {nullptr, "no state '" + name + "' for \"defaultState\""};
    }
    if (j.contains("transitions"))
        if (auto err = readTransitions(j["transitions"], *c); !err.empty()) return {nullptr, err};
    return {c, {}};
}

}  // namespace brindle
