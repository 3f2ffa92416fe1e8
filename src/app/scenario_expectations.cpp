/*
 * Checks one claim about the running application and, when it does not hold, puts the state it
 * found into the error text. expectState chooses a handler by the member the object has and passes
 * the whole object on, so the handler reads companions such as "is" or "equals" from it. No
 * handler steps a frame: each sees the state that earlier commands left behind.
 */
#include "app/scenario_expectations.hpp"

#include <cstdint>
#include <variant>

#include "platform/audio_source.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

namespace {

using json = nlohmann::json;

// There is no default for "is": when it is absent or not a boolean this returns false and leaves
// `want` alone, and the callers turn that into an error.
bool readFlag(const json& x, bool& want) {
    if (!x.contains("is") || !x["is"].is_boolean()) return false;
    want = x["is"].get<bool>();
    return true;
}

// "scene": name — the current scene.
bool expectScene(ScenarioContext& c, const json& x, std::string& error) {
    std::string now = c.engine().scenes().current().name();
    // The name is compared with the JSON value itself, so a value that is not a string is simply
    // unequal and fails with the current scene's name.
    if (now != x["scene"]) return (error = "the scene is '" + now + "'", false);
    return true;
}

// "exists": path or "active": path, with "is": bool. Only "active" needs the object to be there.
bool expectObject(ScenarioContext& c, const json& x, std::string& error, bool exists) {
    // Indexing a const object requires the member to exist; expectState has already found it
    // before its handler runs.
    const json& p = exists ? x["exists"] : x["active"];
    if (!p.is_string()) return (error = "needs an object path", false);
    std::string path = p.get<std::string>();
    bool want = true;
    if (!readFlag(x, want)) return (error = "needs \"is\": true or false", false);
    GameObject* go = c.findPath(path);
    // A missing object counts as false here, but the next line still refuses it for "active". With
    // "is": false and nothing at the path, "exists" passes while "active" fails.
    bool actual = exists ? go != nullptr : go && go->activeInHierarchy();
    if (!exists && !go) return (error = "no object at '" + path + "'", false);
    if (actual != want)
        return (error = "'" + path + "' is " + (actual ? "" : "not ") + (exists ? "there" : "active"), false);
    return true;
}

bool expectExists(ScenarioContext& c, const json& x, std::string& error) {
    return expectObject(c, x, error, true);
}

bool expectActive(ScenarioContext& c, const json& x, std::string& error) {
    return expectObject(c, x, error, false);
}

// "playing": path, "is": bool — the object's audio source.
bool expectPlaying(ScenarioContext& c, const json& x, std::string& error) {
    bool want = true;
    if (!x["playing"].is_string() || !readFlag(x, want))
        return (error = "needs \"playing\": path and \"is\"", false);
    GameObject* go = c.findPath(x["playing"].get<std::string>());
    auto* source = go ? go->getComponent<AudioSource>() : nullptr;
    // A missing object and an object without a source end alike, and both fail even when "is" is
    // false: silence has to come from a real source.
    if (!source) return (error = "no audio source at '" + x["playing"].get<std::string>() + "'", false);
    if (source->isPlaying() != want)
        return (error = "its audio source is " + std::string(source->isPlaying() ? "" : "not ") + "playing",
                false);
    return true;
}

// "text": path, "equals": text — the object's label.
bool expectText(ScenarioContext& c, const json& x, std::string& error) {
    if (!x["text"].is_string() || !x.contains("equals") || !x["equals"].is_string())
        return (error = "needs \"text\": path and \"equals\": text", false);
    GameObject* go = c.findPath(x["text"].get<std::string>());
    auto* t = go ? go->getComponent<ui::Text>() : nullptr;
    if (!t) return (error = "no text label at '" + x["text"].get<std::string>() + "'", false);
    if (t->text() != x["equals"].get<std::string>())
        return (error = "the label reads \"" + t->text() + "\"", false);
    return true;
}

// "setting": key, with "equals": string or whole number, or "missing": true.
bool expectSetting(ScenarioContext& c, const json& x, std::string& error) {
    if (!x["setting"].is_string()) return (error = "needs a settings key", false);
    auto& s = c.engine().services().settings();
    std::string key = x["setting"].get<std::string>();
    // "missing": true decides alone and any "equals" beside it is ignored; "missing": false falls
    // through and needs "equals".
    if (x.value("missing", false)) {
        if (s.hasKey(key)) return (error = "setting '" + key + "' is there", false);
        return true;
    }
    if (!x.contains("equals")) return (error = "needs \"equals\" or \"missing\"", false);
    // Without the unsigned test below, 18446744073709551615 would convert to -1 as a signed 64-bit
    // number and match a setting of -1.
    const json& eq = x["equals"];
    // Compared in 64 bits: a number outside a setting's range equals no setting.
    const bool wholeNumber =
        eq.is_number_integer() && !(eq.is_number_unsigned() && eq.get<uint64_t>() > uint64_t{INT64_MAX});
    // The key must be present before its value is read, so whatever the getter gives for an absent
    // key cannot pass as a match. An "equals" of another type, such as true or 1.5, matches
    // nothing.
    bool ok = eq.is_string() ? s.hasKey(key) && s.getString(key) == eq.get<std::string>()
                             : wholeNumber && s.hasKey(key) && int64_t{s.getInt(key)} == eq.get<int64_t>();
    if (!ok) {
        // The entries are kept in a local because the iterator points into them. Text is quoted in
        // the message, so a stored "5" and a stored 5 can be told apart.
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

// "file": path, "is": bool — a file or folder under the persistent data folder.
bool expectFile(ScenarioContext& c, const json& x, std::string& error) {
    if (!x["file"].is_string()) return (error = "needs a path", false);
    bool want = true;
    if (!readFlag(x, want)) return (error = "needs \"is\": true or false", false);
    std::string path =
        c.engine().services().files().folders().persistent + "/" + x["file"].get<std::string>();
    if (FileSystem::exists(path) != want)
        return (error = "'" + path + "' " + (want ? "is missing" : "exists"), false);
    return true;
}

// An expectation is the kind of the first of these members it has, so with both "exists" and
// "active" it checks existence.
constexpr NamedHandler kinds[] = {
    {"scene", expectScene}, {"exists", expectExists},   {"active", expectActive}, {"playing", expectPlaying},
    {"text", expectText},   {"setting", expectSetting}, {"file", expectFile}};

}  // namespace

bool expectState(ScenarioContext& c, const json& x, std::string& error) {
    if (!x.is_object()) return (error = "\"expect\" takes an object", false);
    // The table's order decides, not the script's: an object with both "setting" and "text" checks
    // the text alone, so each claim needs its own "expect".
    for (const NamedHandler& kind : kinds)
        if (x.contains(kind.name)) return kind.run(c, x, error);
    return (error = "nothing to expect (give one of " + handlerNames(kinds) + ")", false);
}

}  // namespace brindle
