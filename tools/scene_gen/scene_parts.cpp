/*
 * Builds the translated parts of the interface, turns model nodes into scene objects and finds
 * objects in a finished tree by path. English texts are loaded once into InterfaceTexts, and the
 * popup and overlay builders look their labels up there, so an unknown key stops generation.
 * languagePopup() and loadingOverlay() make the objects, while languageManager() refers to them by
 * path strings alone. Those paths hold only if both results are placed under Canvas and the names
 * on both sides stay the same.
 */
#include "scene_parts.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace brindle::scene_gen::parts {

namespace {

// Looks at direct children only and returns the first match, or null when there is none. The
// pointer is good until the children array changes.
Json* childNamed(Json& parent, const std::string& name) {
    if (!parent.contains("children")) return nullptr;
    for (Json& child : parent["children"])
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

}  // namespace

void fail(const std::string& what) {
    throw Failure(what);
}

Json text(const std::string& value, int size) {
    return component("Text", labelFields(value, size));
}

Json keyedLabel(std::string name, const std::string& key, const std::string& english, Json anchorMin,
                Json anchorMax, int size) {
    return widget(std::move(name), std::move(anchorMin), std::move(anchorMax),
                  {text(english, size), component("ReplaceUI", {{"key", key}})});
}

// Unlike button(), this takes `onClick` as ready JSON and stores it as it is, so callers pass an
// array even for a single call.
Json keyedButton(const char* name, const std::string& key, const std::string& english, Json anchorMin,
                 Json anchorMax, Json onClick) {
    return widget(name, std::move(anchorMin), std::move(anchorMax),
                  {buttonImage(), component("Button", {{"onClick", std::move(onClick)}})},
                  {keyedLabel("Label", key, english, {0, 0}, {1, 1}, 18)});
}

// Recurses through the children, giving the same material to each mesh below. A node without a
// mesh becomes an object without components that still carries its transform and children.
Json modelNode(const Json& node, const Json& material, const std::string& where) {
    Json components = Json::array();
    if (node.contains("mesh")) {
        components.push_back(component("MeshFilter", {{"mesh", stringMember(node, "mesh", where)}}));
        components.push_back(component("MeshRenderer", {{"materials", Json::array({material})}}));
    }
    Json children = Json::array();
    if (node.contains("children"))
        for (const Json& child : member(node, "children", where))
            children.push_back(modelNode(child, material, where));
    Json o = object(stringMember(node, "name", where), std::move(components), std::move(children));
    // Only the transform parts the node has are written, under the scene's shorter key names.
    if (node.contains("localPosition")) o["position"] = node["localPosition"];
    if (node.contains("localRotation")) o["rotation"] = node["localRotation"];
    if (node.contains("localScale")) o["scale"] = node["localScale"];
    return o;
}

// Walks the path one name at a time. For "Canvas/ARPanel" the first pass takes "Canvas" from the
// top-level list, and the second starts at index 7 and looks for "ARPanel" among its children.
// Adding to or removing from an array on the way can invalidate the returned reference, so look
// the object up again after such a change.
Json& objectAt(Json& objects, const std::string& path) {
    Json* at = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!at) {
            for (Json& o : objects)
                if (o.value("name", "") == name) at = &o;
        } else {
            at = childNamed(*at, name);
        }
        if (!at) fail("the scene has no object " + path);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return *at;
}

void addChild(Json& parent, Json child) {
    // object() leaves out an empty children list, so the array may not exist yet.
    if (!parent.contains("children")) parent["children"] = Json::array();
    parent["children"].push_back(std::move(child));
}

void addComponent(Json& object, Json c) {
    if (!object.contains("components")) object["components"] = Json::array();
    object["components"].push_back(std::move(c));
}

// Meant to run once per label: each call appends another ReplaceUI.
void keyLabel(Json& objects, const std::string& path, const std::string& key, const InterfaceTexts& ui) {
    Json& label = objectAt(objects, path);
    for (Json& c : label["components"])
        if (c.value("type", "") == "Text") c["fields"]["text"] = ui[key];
    addComponent(label, component("ReplaceUI", {{"key", key}}));
}

InterfaceTexts::InterfaceTexts(const std::filesystem::path& file) {
    const Json document = readJson(file);
    // Only lists whose item_name is "ui" are read. emplace() keeps the first value when a key
    // occurs twice.
    for (const Json& list : document.at("data"))
        if (list.value("item_name", "") == "ui")
            for (const Json& item : list.at("items")) texts_.emplace(item.at("key"), item.at("value"));
}

const std::string& InterfaceTexts::operator[](const std::string& key) const {
    // Uses find() so that an unknown key throws; a std::map's own [] would insert an empty text.
    auto it = texts_.find(key);
    if (it == texts_.end()) fail("the interface texts have no key \"" + key + "\"");
    return it->second;
}

std::vector<std::string> contentLanguages(const Json& contentIndex) {
    std::vector<std::string> languages;
    for (const Json& language : contentIndex.at("languages")) languages.push_back(language.at("name"));
    // English is required because the marker's path, Canvas/LanguagePopup/Buttons/english/english,
    // is fixed in languageManager() and in the layout.
    if (std::find(languages.begin(), languages.end(), "english") == languages.end())
        fail("content.json: no \"english\" language");
    return languages;
}

namespace {

Json languageButton(const std::string& language, const std::string& label, bool holdsMarker,
                    const std::string& buttonClass) {
    // Must match where languagePopup() puts the button, since the button's own click call targets
    // this path.
    const std::string path = "Canvas/LanguagePopup/Buttons/" + language;
    JsonList children{widget("Face", {0, 0}, {1, 1}, {text(label, 18)})};
    // The marker comes after the face, so it draws over it. It shares the button's name, hence the
    // doubled "english" in its path.
    if (holdsMarker)
        children.push_back(
            widget(language, {0, 0}, {1, 1}, {component("Image", {{"color", {1, 0.8, 0.25, 0.5}}})}));
    // Both anchors at (0, 0) give the button no size of its own; the parent's GridLayoutGroup
    // places it in a 160 x 48 cell.
    return widget(language, {0, 0}, {0, 0},
                  {buttonImage(), component(buttonClass.c_str()),
                   component("Button", {{"onClick", Json::array({call(path, buttonClass, "roundedFunction",
                                                                      {{"object", path}})})}})},
                  std::move(children));
}

}  // namespace

Json languagePopup(const std::vector<std::string>& languages, const Json& labels, const InterfaceTexts& ui,
                   const LanguageManagerSite& site) {
    JsonList buttons;
    for (const std::string& language : languages) {
        // Checked first, so that a missing label is reported with its language.
        if (!labels.contains(language)) fail("definition: \"languageLabels\" has no label for " + language);
        buttons.push_back(languageButton(language, labels.at(language).get<std::string>(),
                                         language == "english", site.buttonClass));
    }
    // The parts sit in separate bands of the popup's height: Apply and Close from 0.02 to 0.15,
    // the language buttons from 0.2 to 0.85, the title above them.
    return inactive(
        widget("LanguagePopup", {0.2, 0.15}, {0.8, 0.85}, {component("Image", {{"color", {1, 1, 1, 0.95}}})},
               {keyedLabel("Title", "language_title", ui["language_title"], {0, 0.85}, {1, 1}, 24),
                widget("Buttons", {0.05, 0.2}, {0.95, 0.85},
                       {component("GridLayoutGroup", {{"cellSize", {160, 48}}})}, std::move(buttons)),
                keyedButton("Apply", "language_apply", ui["language_apply"], {0.55, 0.02}, {0.95, 0.15},
                            Json::array({call(site.object, site.managerClass, "gantibahasa", "")})),
                keyedButton("Close", "language_close", ui["language_close"], {0.05, 0.02}, {0.45, 0.15},
                            Json::array({call(site.object, site.managerClass, "closed")}))}));
}

// The progress label has no key, so no ReplaceUI is attached to it. languageManager() finds it by
// the name "Progress".
Json loadingOverlay(const InterfaceTexts& ui) {
    return inactive(
        widget("Loading", {0, 0}, {1, 1}, {component("Image", {{"color", {0, 0, 0, 0.6}}})},
               {keyedLabel("Text", "language_loading", ui["language_loading"], {0, 0.5}, {1, 0.6}, 28),
                widget("Progress", {0, 0.4}, {1, 0.5}, {text("", 22)})}));
}

Json languageManager(const char* managerClass, const std::vector<std::string>& languages) {
    // Keeps the order of `languages`; pass the same list as to languagePopup(), so that each path
    // has a button.
    Json buttonPaths = Json::array();
    for (const std::string& language : languages)
        buttonPaths.push_back("Canvas/LanguagePopup/Buttons/" + language);
    return component(managerClass, {{"popup", "Canvas/LanguagePopup"},
                                    {"load", "Canvas/Loading"},
                                    {"listBtnLang", std::move(buttonPaths)},
                                    {"roudedObj", "Canvas/LanguagePopup/Buttons/english/english"},
                                    {"ParentDummyObjBtn", "Canvas/LanguagePopup/Buttons"},
                                    {"cnvs", "Canvas"},
                                    {"progress", "Canvas/Loading/Progress"}});
}

}  // namespace brindle::scene_gen::parts
