// The scenario dispatcher: a command is found by its one member's name in the command table, an
// expectation by the member naming its kind; what cannot run stops the script at that command.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario_commands.hpp"
#include "app/scenario_runner.hpp"

namespace brindle {
namespace {

using json = nlohmann::json;

// The application is never started: every script here fails before it reaches the engine.
class ScenarioDispatchTest : public ::testing::Test {
  protected:
    std::string failure(const std::string& script) {
        json commands;
        std::string error;
        EXPECT_TRUE(ScenarioRunner::parseScript(script, commands, error)) << error;
        EXPECT_FALSE(runner.run(commands, error)) << script;
        return error;
    }

    Application app{AppOptions{}};
    std::ostringstream out;
    ScenarioRunner runner{app, out};
};

TEST_F(ScenarioDispatchTest, ACommandIsAnObjectWithOneMember) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {R"([{}])", R"(command 1 {}: a command is an object with one member)"},
        {R"([{"frames": 0}, {"wait": 0, "frames": 0}])",
         R"(command 2 {"frames":0,"wait":0}: a command is an object with one member)"},
        {R"([["load", "menu"]])", R"(command 1 ["load","menu"]: a command is an object with one member)"},
    };
    for (const Case& c : cases) EXPECT_EQ(failure(c.script), c.error);
}

TEST_F(ScenarioDispatchTest, AnUnknownCommandNamesTheKnownOnes) {
    const std::string lead = R"(command 1 {"Load":"menu"}: unknown command 'Load' (the commands are )";
    std::string error = failure(R"({"Load": "menu"})");
    ASSERT_TRUE(error.starts_with(lead) && error.ends_with(")")) << error;
    std::vector<std::string> named;
    std::istringstream list(error.substr(lead.size(), error.size() - lead.size() - 1));
    for (std::string name; std::getline(list >> std::ws, name, ',');) named.push_back(name);
    std::vector<std::string> known;
    for (const NamedHandler& command : scenarioCommands()) known.emplace_back(command.name);
    EXPECT_EQ(named, known);
}

// README's command table is what content authors read: it names the table's commands, in order.
TEST(ScenarioCommands, ReadmeListsEveryCommand) {
    std::ifstream readme(BRINDLE_README);
    ASSERT_TRUE(readme) << BRINDLE_README;
    std::vector<std::string> documented;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("## ")) inSection = line.starts_with("## Scenario scripts");
        if (!inSection || !line.starts_with("| `{")) continue;
        // The first column holds one or more `{"name": ...}` examples.
        std::string first = line.substr(0, line.find(" | "));
        for (size_t at = first.find("`{\""); at != std::string::npos; at = first.find("`{\"", at + 1)) {
            size_t begin = at + 3;
            documented.push_back(first.substr(begin, first.find('"', begin) - begin));
        }
    }
    std::vector<std::string> known;
    for (const NamedHandler& command : scenarioCommands()) known.emplace_back(command.name);
    EXPECT_EQ(documented, known);
}

// Each name reaches its own handler: a malformed value gets that command's own complaint.
TEST_F(ScenarioDispatchTest, EachCommandAndExpectationReachesItsHandler) {
    struct Case {
        const char* command;
        const char* error;
    };
    const Case cases[] = {
        {R"({"load": 3})", R"("load" takes a scene name)"},
        {R"({"wait": -1})", R"("wait" takes seconds)"},
        {R"({"frames": 1.5})", R"("frames" takes a count)"},
        {R"({"press": true})", R"("press" takes an object path)"},
        {R"({"touch": [1]})", "a touch takes [x, y] in pixels"},
        {R"({"touchDown": "here"})", "a touch takes [x, y] in pixels"},
        {R"({"touchMove": [1, 2, 3]})", "a touch takes [x, y] in pixels"},
        {R"({"touchUp": {}})", "a touch takes [x, y] in pixels"},
        {R"({"key": 27})", R"("key" takes a key name)"},
        {R"({"target": {"name": "Card"}})", R"("target" takes {name, found})"},
        {R"({"device": []})", R"("device" takes {model, platform, screen})"},
        {R"({"setSetting": {"key": "Version"}})", R"("setSetting" takes {key, value})"},
        {R"({"writeFile": {"path": "a.txt"}})", R"("writeFile" takes {path, text})"},
        {R"({"dump": 1})", R"("dump" takes an object path)"},
        {R"({"screenshot": ""})", R"("screenshot" takes a PNG file path)"},
        {R"({"checkColouring": {"model": "Pages/Cat"}})", R"("checkColouring" takes {model, page, within})"},
        {R"({"expect": []})", R"("expect" takes an object)"},
        {R"({"expect": {"is": true}})",
         "nothing to expect (give one of scene, exists, active, playing, text, setting, file)"},
        {R"({"expect": {"exists": 1}})", "needs an object path"},
        {R"({"expect": {"active": "Canvas"}})", R"(needs "is": true or false)"},
        // With both, existence is checked: the path of "exists" is read, not the bad one of "active".
        {R"({"expect": {"exists": "Canvas", "active": 1}})", R"(needs "is": true or false)"},
        {R"({"expect": {"playing": 1}})", R"(needs "playing": path and "is")"},
        {R"({"expect": {"text": "Canvas/Version"}})", R"(needs "text": path and "equals": text)"},
        {R"({"expect": {"setting": 1}})", "needs a settings key"},
        {R"({"expect": {"file": 1}})", "needs a path"},
    };
    for (const Case& c : cases) {
        std::string error = failure(c.command);
        std::string tail = std::string(": ") + c.error;
        EXPECT_TRUE(error.ends_with(tail)) << c.command << " -> " << error;
    }
}

// Settings hold 32-bit signed integers: a scripted number outside that range is refused, never
// cut to fit (99999999999 would otherwise be stored as 1215752191), and equals no setting.
TEST_F(ScenarioDispatchTest, SettingNumbersOutsideThirtyTwoBitsAreRefused) {
    for (const char* value :
         {"99999999999", "2147483648", "-2147483649", "4611686018427387904", "18446744073709551615"}) {
        std::string error = failure(std::string(R"({"setSetting": {"key": "n", "value": )") + value + "}}");
        EXPECT_NE(error.find("setting 'n': the whole number " + std::string(value)), std::string::npos)
            << error;
        EXPECT_FALSE(app.engine().services().settings().hasKey("n")) << value;
    }
    json commands;
    std::string error;
    ASSERT_TRUE(ScenarioRunner::parseScript(R"({"setSetting": {"key": "lo", "value": -2147483648}}
{"setSetting": {"key": "hi", "value": 2147483647}}
{"setSetting": {"key": "n", "value": 1215752191}}
{"expect": {"setting": "lo", "equals": -2147483648}}
{"expect": {"setting": "hi", "equals": 2147483647}})",
                                            commands, error))
        << error;
    ASSERT_TRUE(runner.run(commands, error)) << error;
    EXPECT_TRUE(failure(R"({"expect": {"setting": "n", "equals": 99999999999}})")
                    .ends_with(": setting 'n' is 1215752191"));
}

// Numbers past a command's documented maximum (README's table) are refused before anything runs:
// {"wait": 1e308} once ran for minutes until the machine ran out of memory.
TEST_F(ScenarioDispatchTest, WaitsAndFrameCountsAboveTheirMaximumAreRefused) {
    struct Case {
        const char* command;
        const char* error;
    };
    const Case cases[] = {
        {R"({"wait": 1e308})", R"("wait" is at most 3600 seconds)"},
        {R"({"wait": 3600.5})", R"("wait" is at most 3600 seconds)"},
        {R"({"frames": 1000000000000})", R"("frames" is at most 216000)"},
        {R"({"frames": 4294967297})", R"("frames" is at most 216000)"},
        {R"({"frames": 18446744073709551615})", R"("frames" is at most 216000)"},
        {R"({"frames": -4294967296})", R"("frames" takes a count)"},
    };
    for (const Case& c : cases) {
        std::string error = failure(c.command);
        EXPECT_TRUE(error.ends_with(std::string(": ") + c.error)) << c.command << " -> " << error;
    }
}

// A script nesting deeper than a command ever does is not a script, on one line or many; the
// error quotes a short excerpt, not the document.
TEST(ScenarioScript, DeepNestingIsRefusedWhileParsing) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& script : {deep, R"({"expect": )" + deep + "}", "{\"frames\": 0}\n" + deep}) {
        json commands;
        std::string error;
        EXPECT_FALSE(ScenarioRunner::parseScript(script, commands, error));
        EXPECT_NE(error.find("nests deeper than"), std::string::npos) << error.substr(0, 300);
        EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    }
}

}  // namespace
}  // namespace brindle
