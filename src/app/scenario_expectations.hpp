// The "expect" command: checks one part of the running state and fails with what it found
// instead. Each kind of expectation is a handler chosen by the member that names it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/scenario_context.hpp"

namespace brindle {

// {"expect": {...}}: true when the state matches; false with `error` saying what it is instead.
bool expectState(ScenarioContext& context, const nlohmann::json& expectation, std::string& error);

}  // namespace brindle
