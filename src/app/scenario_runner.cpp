/*
 * Turns a script's text into a JSON array of commands, then executes them in order until one
 * fails, the list ends or a stop signal arrives. parseScript() checks only what it needs to build
 * the array. runCommand() checks a command's shape and name when its turn comes, so the commands
 * before a bad one have already taken effect. Every handler is given the same context_.
 */
#include "app/scenario_runner.hpp"

#include <sstream>
#include <string>

#include "app/scenario_commands.hpp"
#include "app/stop_signal.hpp"
#include "base/json/json_parse.hpp"
#include "base/log.hpp"

namespace brindle {

using json = nlohmann::json;

namespace {
// A script is written by hand or a test: a few kilobytes, commands a few levels deep.
constexpr JsonLimits kScriptLimits{.maxBytes = size_t{4} << 20, .maxDepth = 32};
}  // namespace

bool ScenarioRunner::parseScript(const std::string& text, json& commands, std::string& error) {
    Result<json> whole = parseJson(text, kScriptLimits, "script");
    if (whole && whole.value().is_array()) {
        commands = std::move(whole).value();
        return true;
    }
    // A script of one command parses whole as an object: {"wait": 2.0} becomes [{"wait": 2.0}].
    if (whole && whole.value().is_object()) {
        commands = json::array({std::move(whole).value()});
        return true;
    }
    // The lines below are measured one by one, so without this check a text over the limit could
    // still pass in pieces.
    if (text.size() > kScriptLimits.maxBytes) return (error = whole.error().message, false);
    // One command per line; blank lines and lines starting with "#" are skipped.
    commands = json::array();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Counting "\r" as blank lets the empty lines of a CRLF file be skipped.
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::string where = "line " + std::to_string(number);
        Result<json> c = parseJson(line, kScriptLimits, where);
        if (!c) return (error = c.error().message, false);
        if (!c.value().is_object()) return (error = where + ": not a JSON command object", false);
        commands.push_back(std::move(c).value());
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
            error = "command " + std::to_string(index) + " " + jsonExcerpt(c) + ": " + error;
            return false;
        }
    }
    return true;
}

bool ScenarioRunner::runCommand(const json& c, std::string& error) {
    // With exactly one member, begin() is the whole command: {"wait": 2.0} gives the name "wait"
    // and the argument 2.0.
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
