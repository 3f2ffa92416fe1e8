// Runs scenes headless from a scenario script, for content authors and end-to-end tests.
//
// A script is a JSON array of commands, or one JSON command per line. Each command is an object
// with one member, the command's name: {"load": "menu"}, {"wait": 2.0}, {"press": "Canvas/Play"},
// {"expect": {"scene": "menu"}} ... The commands are the handlers in scenario_commands.cpp's table
// (the expectations in scenario_expectations.cpp's); README's "Scenario scripts" lists them all.
// A missing object, a malformed or unknown command or a failed expectation stops the run with a
// message naming the command's position and a non-zero exit.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "app/application.hpp"
#include "app/scenario_context.hpp"

namespace brindle {

class ScenarioRunner {
  public:
    ScenarioRunner(Application& app, std::ostream& out) : context_{app, out} {}

    // Parses a script text; false with `error` when it is not a script.
    static bool parseScript(const std::string& text, nlohmann::json& commands, std::string& error);
    // Runs the commands; false with `error` at the first failure.
    bool run(const nlohmann::json& commands, std::string& error);

  private:
    bool runCommand(const nlohmann::json& command, std::string& error);

    ScenarioContext context_;
};

}  // namespace brindle
