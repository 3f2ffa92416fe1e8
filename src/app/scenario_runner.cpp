#include "app/scenario_runner.hpp"

#include <cmath>
#include <ostream>
#include <sstream>

#include "desktop/backends/gl/png_writer.hpp"
#include "platform/audio_source.hpp"
#include "platform/image_target.hpp"
#include "platform/scene_file.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"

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
        if (!runCommand(c, error)) {
            error = "command " + std::to_string(index) + " " + c.dump() + ": " + error;
            return false;
        }
    }
    return true;
}

bool ScenarioRunner::screenshot(const json& v, std::string& error) {
    if (!v.is_string() || v.get<std::string>().empty())
        return (error = "\"screenshot\" takes a PNG file path", false);
    player::DesktopPlayer* player = app_.player();
    if (!player) return (error = "nothing is drawn in this run (no OpenGL context)", false);
    // The capture is read back inside the frame it shows, before that frame is swapped.
    player->requestScreenCapture();
    app_.step();
    std::optional<gl::Image> picture = player->takeScreenCapture();
    if (!picture) return (error = "the frame could not be read back", false);
    if (Status<> written = gl::writePng(v.get<std::string>(), *picture); !written)
        return (error = written.error().message, false);
    return true;
}

GameObject* ScenarioRunner::findPath(const std::string& path, bool includeInactive) {
    return app_.engine().scenes().current().findByPath(path, includeInactive);
}

void ScenarioRunner::advanceSeconds(double seconds) {
    Engine& e = app_.engine();
    double until = e.time().time + seconds;
    // Small tolerance so that 2.0 seconds of 1/60 steps is 120 frames, not 121.
    while (e.time().time + 1e-9 < until && !e.quitRequested()) app_.step();
}

namespace {
bool readPoint(const json& v, Vec2& p) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    p = {v[0].get<float>(), v[1].get<float>()};
    return true;
}
}  // namespace

bool ScenarioRunner::runCommand(const json& c, std::string& error) {
    if (!c.is_object() || c.size() != 1) {
        error = "a command is an object with one member";
        return false;
    }
    const std::string& name = c.begin().key();
    const json& v = c.begin().value();
    Engine& e = app_.engine();
    if (name == "load") {
        if (!v.is_string()) return (error = "\"load\" takes a scene name", false);
        if (!e.scenes().loadNow(v.get<std::string>())) return (error = "scene could not be loaded", false);
        return true;
    }
    if (name == "wait") {
        if (!v.is_number() || v.get<double>() < 0) return (error = "\"wait\" takes seconds", false);
        advanceSeconds(v.get<double>());
        return true;
    }
    if (name == "frames") {
        if (!v.is_number_integer() || v.get<int>() < 0) return (error = "\"frames\" takes a count", false);
        for (int i = 0; i < v.get<int>() && !e.quitRequested(); ++i) app_.step();
        return true;
    }
    if (name == "press") {
        if (!v.is_string()) return (error = "\"press\" takes an object path", false);
        GameObject* go = findPath(v.get<std::string>(), true);
        if (!go) return (error = "no object at '" + v.get<std::string>() + "'", false);
        auto* b = go->getComponent<ui::Button>();
        if (!b) return (error = "'" + v.get<std::string>() + "' has no button", false);
        if (!go->activeInHierarchy()) return (error = "'" + v.get<std::string>() + "' is not active", false);
        b->press();
        app_.step();
        return true;
    }
    Vec2 p;
    if (name == "touch" || name == "touchDown" || name == "touchMove" || name == "touchUp") {
        if (!readPoint(v, p)) return (error = "a touch takes [x, y] in pixels", false);
        if (name == "touch" || name == "touchDown") e.input().touchDown(0, p);
        if (name == "touchMove") e.input().touchMove(0, p);
        if (name == "touch") app_.step();
        if (name == "touch" || name == "touchUp") e.input().touchUp(0, p);
        app_.step();
        return true;
    }
    if (name == "screenshot") return screenshot(v, error);
    if (name == "key") {
        if (!v.is_string()) return (error = "\"key\" takes a key name", false);
        e.input().keyDown(v.get<std::string>());
        app_.step();
        e.input().keyUp(v.get<std::string>());
        app_.step();
        return true;
    }
    if (name == "device") {
        if (!v.is_object()) return (error = "\"device\" takes {model, platform, screen}", false);
        DeviceInfo& d = e.services().device();
        if (v.contains("model")) {
            if (!v["model"].is_string()) return (error = "\"model\" is a string", false);
            d.deviceModel = v["model"].get<std::string>();
        }
        if (v.contains("platform")) {
            if (!v["platform"].is_string() ||
                !parsePlatformKind(v["platform"].get<std::string>(), d.platform))
                return (error = "\"platform\" is one of android, ios, macos, editor, desktop", false);
        }
        if (v.contains("screen")) {
            if (!readPoint(v["screen"], p) || p.x < 1 || p.y < 1)
                return (error = "\"screen\" is [w, h]", false);
            e.screen().width = static_cast<int>(p.x);
            e.screen().height = static_cast<int>(p.y);
        }
        return true;
    }
    if (name == "setSetting") {
        if (!v.is_object() || !v.contains("key") || !v["key"].is_string() || !v.contains("value"))
            return (error = "\"setSetting\" takes {key, value}", false);
        auto& s = e.services().settings();
        if (v["value"].is_string()) {
            s.setString(v["key"].get<std::string>(), v["value"].get<std::string>());
        } else if (v["value"].is_number_integer()) {
            s.setInt(v["key"].get<std::string>(), v["value"].get<int32_t>());
        } else {
            return (error = "a setting is a string or a whole number", false);
        }
        return true;
    }
    if (name == "target") {
        if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("found") ||
            !v["found"].is_boolean())
            return (error = "\"target\" takes {name, found}", false);
        if (ImageTargetBehaviour::setTrackedByName(v["name"].get<std::string>(), v["found"].get<bool>()) == 0)
            return (error = "no image target named '" + v["name"].get<std::string>() + "'", false);
        app_.step();
        return true;
    }
    if (name == "dump") {
        if (!v.is_string()) return (error = "\"dump\" takes an object path", false);
        GameObject* go = findPath(v.get<std::string>(), true);
        if (!go) return (error = "no object at '" + v.get<std::string>() + "'", false);
        json out = saveObject(*go, SaveMode::Readable);
        out["activeInHierarchy"] = go->activeInHierarchy();
        out_ << out.dump() << '\n';
        return true;
    }
    if (name == "dumpSettings") {
        json out = json::object();
        for (const auto& entry : e.services().settings().entries())
            std::visit([&](const auto& x) { out[entry.first] = x; }, entry.second);
        out_ << out.dump() << '\n';
        return true;
    }
    if (name == "writeFile") {
        if (!v.is_object() || !v.contains("path") || !v["path"].is_string() || !v.contains("text") ||
            !v["text"].is_string())
            return (error = "\"writeFile\" takes {path, text}", false);
        std::string rel = v["path"].get<std::string>();
        if (!AssetDatabase::isSafeRelativePath(rel))
            return (error = "the path must stay inside the data folder", false);
        std::string full = e.services().files().folders().persistent + "/" + rel;
        FileSystem::createDirectory(full.substr(0, full.rfind('/')));
        if (!FileSystem::writeText(full, v["text"].get<std::string>()))
            return (error = "cannot write " + full, false);
        return true;
    }
    if (name == "expect") return expect(v, error);
    error = "unknown command '" + name + "'";
    return false;
}

bool ScenarioRunner::expect(const json& x, std::string& error) {
    if (!x.is_object()) return (error = "\"expect\" takes an object", false);
    Engine& e = app_.engine();
    auto flag = [&](bool& out) {
        if (!x.contains("is") || !x["is"].is_boolean()) return false;
        out = x["is"].get<bool>();
        return true;
    };
    bool want = true;
    if (x.contains("scene")) {
        std::string now = e.scenes().current().name();
        if (now != x["scene"]) return (error = "the scene is '" + now + "'", false);
        return true;
    }
    if (x.contains("active") || x.contains("exists")) {
        bool exists = x.contains("exists");
        if (!(exists ? x["exists"] : x["active"]).is_string()) return (error = "needs an object path", false);
        std::string path = (exists ? x["exists"] : x["active"]).get<std::string>();
        if (!flag(want)) return (error = "needs \"is\": true or false", false);
        GameObject* go = findPath(path, true);
        bool actual = exists ? go != nullptr : go && go->activeInHierarchy();
        if (!exists && !go) return (error = "no object at '" + path + "'", false);
        if (actual != want)
            return (error = "'" + path + "' is " + (actual ? "" : "not ") + (exists ? "there" : "active"),
                    false);
        return true;
    }
    if (x.contains("playing")) {
        if (!x["playing"].is_string() || !flag(want)) return (error = "needs \"playing\": path and \"is\"", false);
        GameObject* go = findPath(x["playing"].get<std::string>(), true);
        auto* source = go ? go->getComponent<AudioSource>() : nullptr;
        if (!source) return (error = "no audio source at '" + x["playing"].get<std::string>() + "'", false);
        if (source->isPlaying() != want)
            return (error = "its audio source is " + std::string(source->isPlaying() ? "" : "not ") + "playing", false);
        return true;
    }
    if (x.contains("text")) {
        if (!x["text"].is_string() || !x.contains("equals") || !x["equals"].is_string())
            return (error = "needs \"text\": path and \"equals\": text", false);
        GameObject* go = findPath(x["text"].get<std::string>(), true);
        auto* t = go ? go->getComponent<ui::Text>() : nullptr;
        if (!t) return (error = "no text label at '" + x["text"].get<std::string>() + "'", false);
        if (t->text() != x["equals"].get<std::string>())
            return (error = "the label reads \"" + t->text() + "\"", false);
        return true;
    }
    if (x.contains("setting")) {
        if (!x["setting"].is_string()) return (error = "needs a settings key", false);
        auto& s = e.services().settings();
        std::string key = x["setting"].get<std::string>();
        if (x.value("missing", false)) {
            if (s.hasKey(key)) return (error = "setting '" + key + "' is there", false);
            return true;
        }
        if (!x.contains("equals")) return (error = "needs \"equals\" or \"missing\"", false);
        const json& eq = x["equals"];
        bool ok = eq.is_string() ? s.hasKey(key) && s.getString(key) == eq.get<std::string>()
                                 : eq.is_number_integer() && s.hasKey(key) && s.getInt(key) == eq.get<int>();
        if (!ok) {
            auto entries = s.entries();
            auto it = entries.find(key);
            std::string actual = it == entries.end() ? "missing"
                                 : std::holds_alternative<std::string>(it->second)
                                     ? "\"" + std::get<std::string>(it->second) + "\""
                                     : std::to_string(std::get<int32_t>(it->second));
            return (error = "setting '" + key + "' is " + actual, false);
        }
        return true;
    }
    if (x.contains("file")) {
        if (!x["file"].is_string()) return (error = "needs a path", false);
        if (!flag(want)) return (error = "needs \"is\": true or false", false);
        std::string path = e.services().files().folders().persistent + "/" + x["file"].get<std::string>();
        if (FileSystem::exists(path) != want)
            return (error = "'" + path + "' " + (want ? "is missing" : "exists"), false);
        return true;
    }
    error = "nothing to expect";
    return false;
}

}  // namespace brindle
