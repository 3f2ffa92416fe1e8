// The commands of a scenario script, each a handler found by the command's name. README's
// "Scenario scripts" section lists them for content authors; keep it in step with the table.
#pragma once

#include <span>

#include "app/scenario_context.hpp"

namespace brindle {

// Every command, in the order README lists them.
std::span<const NamedHandler> scenarioCommands();

}  // namespace brindle
