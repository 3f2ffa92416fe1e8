#include "app/scenario_runner.hpp"

#include <sstream>
#include <string>

#include "app/scenario_commands.hpp"
#include "app/stop_signal.hpp"
#include "base/log.hpp"

namespace brindle {

using json = nlohmann::json;

bool ScenarioRunner::parseScript(const std::string& text, json& commands, std::string& error) {
    auto whole = json::parse(text, nullptr, false);
    if (!whole.is_discarded()) {
        if (whole.is_array()) {
            commands = std::move(whole);
            return true;
        }
        if (whole.is_object()) {
            commands = json::array({std::move(whole)});
            return true;
        }
    }
    // One command per line; blank lines and lines starting with "#" are skipped.
    commands = json::array();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        auto c = json::parse(line, nullptr, false);
        if (c.is_discarded() || !c.is_object()) {
            error = "line " + std::to_string(number) + ": not a JSON command object";
            return false;
        }
        commands.push_back(std::move(c));
    }
    return true;
}

bool ScenarioRunner::run(const json& commands, std::string& error) {
    size_t index = 0;
    for (const json& c : commands) {
        ++index;
        // Stopped from outside (Ctrl-C, SIGTERM): the run ends here, as asked, and not as a failure.
        if (stopSignalled()) {
            logInfo("stopped by a signal before command " + std::to_string(index));
            return true;
        }
        if (!runCommand(c, error)) {
            error = "command " + std::to_string(index) + " " + c.dump() + ": " + error;
            return false;
        }
    }
    return true;
}

bool ScenarioRunner::runCommand(const json& c, std::string& error) {
    if (!c.is_object() || c.size() != 1) return (error = "a command is an object with one member", false);
    const std::string& name = c.begin().key();
    const NamedHandler* command = findHandler(scenarioCommands(), name);
    if (!command)
        return (error = "unknown command '" + name + "' (the commands are " +
                        handlerNames(scenarioCommands()) + ")",
                false);
    return command->run(context_, c.begin().value(), error);
}

}  // namespace brindle
