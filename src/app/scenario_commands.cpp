#include "app/scenario_commands.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <variant>

#include "app/scenario_colouring.hpp"
#include "app/scenario_expectations.hpp"
#include "base/json/json_parse.hpp"
#include "base/json/json_write.hpp"
#include "desktop/backends/gl/png_writer.hpp"
#include "platform/image_target.hpp"
#include "platform/scene_file.hpp"
#include "platform/settings.hpp"
#include "platform/ui_button.hpp"

namespace brindle {

namespace {

using json = nlohmann::json;

// A script runs headless frame by frame: an hour of scene time (216000 frames of 1/60 s) is far
// beyond any scenario, and keeps a mistyped or hostile number from running for days.
constexpr int kMaxWaitSeconds = 3600;
constexpr int64_t kMaxFrames = 216000;

bool readPoint(const json& v, Vec2& p) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    p = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// {"load": "menu"}: load a scene now.
bool loadScene(ScenarioContext& c, const json& v, std::string& error) {
    if (!v.is_string()) return (error = "\"load\" takes a scene name", false);
    if (!c.engine().scenes().loadNow(v.get<std::string>()))
        return (error = "scene could not be loaded", false);
    return true;
}

// {"wait": 2.0}: advance scene time by seconds, at most kMaxWaitSeconds.
bool waitSeconds(ScenarioContext& c, const json& v, std::string& error) {
    if (!v.is_number() || !(v.get<double>() >= 0)) return (error = "\"wait\" takes seconds", false);
    if (v.get<double>() > kMaxWaitSeconds)
        return (error = "\"wait\" is at most " + std::to_string(kMaxWaitSeconds) + " seconds", false);
    c.advanceSeconds(v.get<double>());
    return true;
}

// {"frames": 10}: advance a number of frames, at most kMaxFrames.
bool stepFrames(ScenarioContext& c, const json& v, std::string& error) {
    std::optional<int64_t> count = wholeNumber(v);
    if (!v.is_number_integer() || (count && *count < 0)) return (error = "\"frames\" takes a count", false);
    if (!count || *count > kMaxFrames)
        return (error = "\"frames\" is at most " + std::to_string(kMaxFrames), false);
    for (int64_t i = 0; i < *count && !c.engine().quitRequested(); ++i) c.app.step();
    return true;
}

// {"press": "Canvas/Play"}: press an active button (its bindings run), then one frame.
bool pressButton(ScenarioContext& c, const json& v, std::string& error) {
    if (!v.is_string()) return (error = "\"press\" takes an object path", false);
    const std::string path = v.get<std::string>();
    GameObject* go = c.findPath(path);
    if (!go) return (error = "no object at '" + path + "'", false);
    auto* b = go->getComponent<ui::Button>();
    if (!b) return (error = "'" + path + "' has no button", false);
    if (!go->activeInHierarchy()) return (error = "'" + path + "' is not active", false);
    b->press();
    c.app.step();
    return true;
}

bool readTouch(const json& v, Vec2& p, std::string& error) {
    if (!readPoint(v, p)) return (error = "a touch takes [x, y] in pixels", false);
    return true;
}

// {"touchDown": [x, y]}, {"touchMove": [x, y]}, {"touchUp": [x, y]}: one event of the first
// touch, then one frame.
bool touchDown(ScenarioContext& c, const json& v, std::string& error) {
    Vec2 p;
    if (!readTouch(v, p, error)) return false;
    c.engine().input().touchDown(0, p);
    c.app.step();
    return true;
}

bool touchMove(ScenarioContext& c, const json& v, std::string& error) {
    Vec2 p;
    if (!readTouch(v, p, error)) return false;
    c.engine().input().touchMove(0, p);
    c.app.step();
    return true;
}

bool touchUp(ScenarioContext& c, const json& v, std::string& error) {
    Vec2 p;
    if (!readTouch(v, p, error)) return false;
    c.engine().input().touchUp(0, p);
    c.app.step();
    return true;
}

// {"touch": [x, y]}: press and release at a point, a frame after each.
bool touchTap(ScenarioContext& c, const json& v, std::string& error) {
    return touchDown(c, v, error) && touchUp(c, v, error);
}

// {"key": "escape"}: press and release a key, a frame after each.
bool pressKey(ScenarioContext& c, const json& v, std::string& error) {
    if (!v.is_string()) return (error = "\"key\" takes a key name", false);
    c.engine().input().keyDown(v.get<std::string>());
    c.app.step();
    c.engine().input().keyUp(v.get<std::string>());
    c.app.step();
    return true;
}

// {"target": {"name": "Card_Astronaut", "found": true}}: as the tracker would report it, then
// one frame.
bool reportTarget(ScenarioContext& c, const json& v, std::string& error) {
    if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("found") ||
        !v["found"].is_boolean())
        return (error = "\"target\" takes {name, found}", false);
    if (ImageTargetBehaviour::setTrackedByName(v["name"].get<std::string>(), v["found"].get<bool>()) == 0)
        return (error = "no image target named '" + v["name"].get<std::string>() + "'", false);
    c.app.step();
    return true;
}

// {"device": {"model": "iPad", "platform": "ios", "screen": [w, h]}}: any of the three.
bool setDevice(ScenarioContext& c, const json& v, std::string& error) {
    if (!v.is_object()) return (error = "\"device\" takes {model, platform, screen}", false);
    DeviceInfo& d = c.engine().services().device();
    if (v.contains("model")) {
        if (!v["model"].is_string()) return (error = "\"model\" is a string", false);
        d.deviceModel = v["model"].get<std::string>();
    }
    if (v.contains("platform")) {
        if (!v["platform"].is_string() || !parsePlatformKind(v["platform"].get<std::string>(), d.platform))
            return (error = "\"platform\" is one of android, ios, macos, editor, desktop", false);
    }
    if (v.contains("screen")) {
        Vec2 p;
        if (!readPoint(v["screen"], p) || p.x < 1 || p.y < 1) return (error = "\"screen\" is [w, h]", false);
        c.engine().screen().width = static_cast<int>(p.x);
        c.engine().screen().height = static_cast<int>(p.y);
    }
    return true;
}

// {"setSetting": {"key": "Version", "value": "0.9"}}: a string or whole-number entry.
bool setSetting(ScenarioContext& c, const json& v, std::string& error) {
    if (!v.is_object() || !v.contains("key") || !v["key"].is_string() || !v.contains("value"))
        return (error = "\"setSetting\" takes {key, value}", false);
    auto& s = c.engine().services().settings();
    if (v["value"].is_string()) {
        s.setString(v["key"].get<std::string>(), v["value"].get<std::string>());
    } else if (v["value"].is_number_integer()) {
        // Read as 64 bits first, so a number outside a setting's 32 is refused, not cut to fit.
        const std::optional<int64_t> x = wholeNumber(v["value"]);
        Result<int32_t> i =
            x ? settingIntFrom(*x)
              : Result<int32_t>(Error{"the whole number " + v["value"].dump() + " is too large"});
        if (!i) return (error = "setting '" + v["key"].get<std::string>() + "': " + i.error().message, false);
        s.setInt(v["key"].get<std::string>(), i.value());
    } else {
        return (error = "a setting is a string or a whole number", false);
    }
    return true;
}

// {"writeFile": {"path": "TexData/a.jpg", "text": "..."}}: a file under the persistent data folder.
bool writeFile(ScenarioContext& c, const json& v, std::string& error) {
    if (!v.is_object() || !v.contains("path") || !v["path"].is_string() || !v.contains("text") ||
        !v["text"].is_string())
        return (error = "\"writeFile\" takes {path, text}", false);
    std::string rel = v["path"].get<std::string>();
    if (!AssetDatabase::isSafeRelativePath(rel))
        return (error = "the path must stay inside the data folder", false);
    std::string full = c.engine().services().files().folders().persistent + "/" + rel;
    FileSystem::createDirectory(full.substr(0, full.rfind('/')));
    if (!FileSystem::writeText(full, v["text"].get<std::string>()))
        return (error = "cannot write " + full, false);
    return true;
}

// {"dump": "Canvas/Panel"}: the object's state as one line of JSON.
bool dumpObject(ScenarioContext& c, const json& v, std::string& error) {
    if (!v.is_string()) return (error = "\"dump\" takes an object path", false);
    GameObject* go = c.findPath(v.get<std::string>());
    if (!go) return (error = "no object at '" + v.get<std::string>() + "'", false);
    json out = saveObject(c.app.classes(), *go, SaveMode::Readable);
    out["activeInHierarchy"] = go->activeInHierarchy();
    c.out << writeJson(out) << '\n';
    return true;
}

// {"dumpSettings": true}: every settings entry as one line of JSON.
bool dumpSettings(ScenarioContext& c, const json&, std::string&) {
    json out = json::object();
    for (const auto& entry : c.engine().services().settings().entries())
        std::visit([&](const auto& x) { out[entry.first] = x; }, entry.second);
    c.out << out.dump() << '\n';
    return true;
}

// {"screenshot": "menu.png"}: draw one frame and write the whole screen as a PNG (RGB).
bool screenshot(ScenarioContext& c, const json& v, std::string& error) {
    if (!v.is_string() || v.get<std::string>().empty())
        return (error = "\"screenshot\" takes a PNG file path", false);
    player::DesktopPlayer* player = c.app.player();
    if (!player) return (error = "nothing is drawn in this run (no OpenGL context)", false);
    // The capture is read back inside the frame it shows, before that frame is swapped.
    player->requestScreenCapture();
    c.app.step();
    std::optional<gl::Image> picture = player->takeScreenCapture();
    if (!picture) return (error = "the frame could not be read back", false);
    if (Status<> written = gl::writePng(v.get<std::string>(), *picture); !written)
        return (error = written.error().message, false);
    return true;
}

constexpr NamedHandler commands[] = {{"load", loadScene},
                                     {"wait", waitSeconds},
                                     {"frames", stepFrames},
                                     {"press", pressButton},
                                     {"touch", touchTap},
                                     {"touchDown", touchDown},
                                     {"touchMove", touchMove},
                                     {"touchUp", touchUp},
                                     {"key", pressKey},
                                     {"target", reportTarget},
                                     {"device", setDevice},
                                     {"setSetting", setSetting},
                                     {"writeFile", writeFile},
                                     {"dump", dumpObject},
                                     {"dumpSettings", dumpSettings},
                                     {"screenshot", screenshot},
                                     {"checkColouring", checkColouring},
                                     {"expect", expectState}};

}  // namespace

std::span<const NamedHandler> scenarioCommands() {
    return commands;
}

}  // namespace brindle
