// Runs scenes headless from a scenario script, for content authors and end-to-end tests.
//
// A script is a JSON array of commands, or one JSON command per line. Commands:
//   {"load": "menu"}                          load a scene now
//   {"wait": 2.0}  {"frames": 10}             advance scene time / a number of frames
//   {"press": "Canvas/Play"}                  press a button by object path (its bindings run)
//   {"touch": [x, y]}                         press and release at a point (pixels, bottom-left)
//   {"touchDown": [x, y]} {"touchMove": [x, y]} {"touchUp": [x, y]}
//   {"key": "escape"}                         press and release a key (escape is the back key)
//   {"target": {"name": "Card_Astronaut", "found": true}}  report an image target found or lost
//   {"device": {"model": "iPad", "platform": "ios", "screen": [w, h]}}
//   {"setSetting": {"key": "Version", "value": "0.9"}}   (string or whole number)
//   {"writeFile": {"path": "TexData/x.jpg", "text": "..."}}  a file under the data folder
//   {"dump": "Canvas/Panel"}                  the object's state as JSON on standard output
//   {"dumpSettings": true}                    every settings entry as JSON on standard output
//   {"screenshot": "menu.png"}                draw one frame and write the whole screen as PNG (RGB)
//   {"expect": {...}}                         stop with an error unless the state matches:
//       "scene": name, "active": path + "is": bool, "exists": path + "is": bool,
//       "text": path + "equals": label text, "playing": path + "is": bool (its audio source),
//       "setting": key + "equals": value / "missing": true, "file": path + "is": bool
// A missing object, a malformed command or a failed expectation stops the run with a message
// naming the command's position and a non-zero exit.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "app/application.hpp"

namespace brindle {

class ScenarioRunner {
  public:
    ScenarioRunner(Application& app, std::ostream& out) : app_(app), out_(out) {}

    // Parses a script text; false with `error` when it is not a script.
    static bool parseScript(const std::string& text, nlohmann::json& commands, std::string& error);
    // Runs the commands; false with `error` at the first failure.
    bool run(const nlohmann::json& commands, std::string& error);

  private:
    bool runCommand(const nlohmann::json& command, std::string& error);
    bool expect(const nlohmann::json& e, std::string& error);
    bool screenshot(const nlohmann::json& path, std::string& error);
    GameObject* findPath(const std::string& path, bool includeInactive);
    void advanceSeconds(double seconds);

    Application& app_;
    std::ostream& out_;
};

}  // namespace brindle
