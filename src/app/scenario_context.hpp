// What a scenario command works on, and the shape of the tables that name the commands and the
// expectations: one handler per name, so a new command is one function and one table row.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "app/application.hpp"

namespace brindle {

struct ScenarioContext {
    Application& app;
    std::ostream& out;  // where dumps go

    Engine& engine() const { return app.engine(); }
    // The object at a path from the current scene's top level, active or not; null when none.
    GameObject* findPath(const std::string& path) const;
    // Frames of the virtual step until `seconds` of scene time have passed or the application quits.
    void advanceSeconds(double seconds) const;
};

// Runs a command with its value (or checks an expectation, given the whole expectation object);
// false with `error` when it fails.
using ScenarioHandler = bool (*)(ScenarioContext& context, const nlohmann::json& value, std::string& error);

struct NamedHandler {
    std::string_view name;
    ScenarioHandler run;
};

// The entry called `name`, or null.
const NamedHandler* findHandler(std::span<const NamedHandler> table, std::string_view name);
// The table's names in order, comma-separated, for an error that says what would have worked.
std::string handlerNames(std::span<const NamedHandler> table);

}  // namespace brindle
