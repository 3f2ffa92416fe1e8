#include "brindle_languages.hpp"

#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace brindle::scene_gen {

namespace {

using Json = nlohmann::json;
using JsonList = std::vector<Json>;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what);
}

Json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    Json j = Json::parse(in, nullptr, false);
    if (!in || j.is_discarded()) fail("cannot read JSON from " + path.string());
    return j;
}

Json component(const char* type, Json fields = Json::object()) {
    Json c = {{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

Json widget(std::string name, Json anchorMin, Json anchorMax, JsonList components = {},
            JsonList children = {}) {
    JsonList all{component(
        "RectTransform",
        {{"anchorMin", std::move(anchorMin)}, {"anchorMax", std::move(anchorMax)}, {"sizeDelta", {0, 0}}})};
    for (auto& c : components) all.push_back(std::move(c));
    Json o = {{"name", std::move(name)}, {"layer", 5}, {"components", Json(std::move(all))}};
    if (!children.empty()) o["children"] = Json(std::move(children));
    return o;
}

Json text(const std::string& value, int size) {
    return component("Text", {{"text", value}, {"fontSize", size}, {"alignment", "MiddleCenter"}});
}

Json keyedLabel(std::string name, const std::string& key, const std::string& english, Json anchorMin,
                Json anchorMax, int size) {
    return widget(std::move(name), std::move(anchorMin), std::move(anchorMax),
                  {text(english, size), component("ReplaceUI", {{"key", key}})});
}

Json call(const std::string& target, const char* type, const char* method, Json arg = nullptr) {
    Json b = {{"target", target}, {"component", type}, {"method", method}};
    if (!arg.is_null()) b["arg"] = std::move(arg);
    return b;
}

Json inactive(Json o) {
    o["active"] = false;
    return o;
}

Json* childNamed(Json& parent, const std::string& name) {
    if (!parent.contains("children")) return nullptr;
    for (Json& child : parent["children"])
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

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
    if (!parent.contains("children")) parent["children"] = Json::array();
    parent["children"].push_back(std::move(child));
}

void addComponent(Json& object, Json c) {
    if (!object.contains("components")) object["components"] = Json::array();
    object["components"].push_back(std::move(c));
}

// The English interface texts by key: the labels' texts before the first load, and the check
// that every key the scene uses exists.
class InterfaceTexts {
  public:
    explicit InterfaceTexts(const std::filesystem::path& file) {
        const Json document = readJson(file);
        for (const Json& list : document.at("data"))
            if (list.value("item_name", "") == "ui")
                for (const Json& item : list.at("items")) texts_.emplace(item.at("key"), item.at("value"));
    }
    const std::string& operator[](const std::string& key) const {
        auto it = texts_.find(key);
        if (it == texts_.end()) fail("the interface texts have no key \"" + key + "\"");
        return it->second;
    }

  private:
    std::map<std::string, std::string> texts_;
};

Json languageButton(const std::string& language, const std::string& label, bool holdsMarker) {
    const std::string path = "Canvas/LanguagePopup/Buttons/" + language;
    JsonList children{widget("Face", {0, 0}, {1, 1}, {text(label, 18)})};
    if (holdsMarker)
        children.push_back(
            widget(language, {0, 0}, {1, 1}, {component("Image", {{"color", {1, 0.8, 0.25, 0.5}}})}));
    return widget(language, {0, 0}, {0, 0},
                  {component("Image", {{"color", {0.55, 0.8, 0.95, 0.9}}}), component("buttonLang"),
                   component("Button", {{"onClick", Json::array({call(path, "buttonLang", "roundedFunction",
                                                                      {{"object", path}})})}})},
                  std::move(children));
}

Json popup(const std::vector<std::string>& languages, const Json& labels, const InterfaceTexts& ui) {
    JsonList buttons;
    for (const std::string& language : languages) {
        if (!labels.contains(language)) fail("definition: \"languageLabels\" has no label for " + language);
        buttons.push_back(
            languageButton(language, labels.at(language).get<std::string>(), language == "english"));
    }
    const std::string control = "MainControl";
    auto button = [&](const char* name, const std::string& key, Json anchorMin, Json anchorMax,
                      Json onClick) {
        return widget(name, std::move(anchorMin), std::move(anchorMax),
                      {component("Image", {{"color", {0.55, 0.8, 0.95, 0.9}}}),
                       component("Button", {{"onClick", std::move(onClick)}})},
                      {keyedLabel("Label", key, ui[key], {0, 0}, {1, 1}, 18)});
    };
    return inactive(
        widget("LanguagePopup", {0.2, 0.15}, {0.8, 0.85}, {component("Image", {{"color", {1, 1, 1, 0.95}}})},
               {keyedLabel("Title", "language_title", ui["language_title"], {0, 0.85}, {1, 1}, 24),
                widget("Buttons", {0.05, 0.2}, {0.95, 0.85},
                       {component("GridLayoutGroup", {{"cellSize", {160, 48}}})}, std::move(buttons)),
                button("Apply", "language_apply", {0.55, 0.02}, {0.95, 0.15},
                       Json::array({call(control, "LangGenerator", "gantibahasa", "")})),
                button("Close", "language_close", {0.05, 0.02}, {0.45, 0.15},
                       Json::array({call(control, "LangGenerator", "closed")}))}));
}

Json loadingOverlay(const InterfaceTexts& ui) {
    return inactive(
        widget("Loading", {0, 0}, {1, 1}, {component("Image", {{"color", {0, 0, 0, 0.6}}})},
               {keyedLabel("Text", "language_loading", ui["language_loading"], {0, 0.5}, {1, 0.6}, 28),
                widget("Progress", {0, 0.4}, {1, 0.5}, {text("", 22)})}));
}

std::vector<std::string> descriptions(const std::filesystem::path& file, size_t count) {
    const Json document = readJson(file);
    std::vector<std::string> out;
    for (const Json& list : document.at("data")) {
        if (out.size() == count) break;
        out.push_back(list.at("items").at(1).at("value").get<std::string>());
    }
    if (out.size() < count) fail(file.string() + ": fewer lists than characters");
    return out;
}

}  // namespace

void addLanguageParts(Json& objects, const Json& contentIndex, const Json& definition,
                      const std::filesystem::path& streamingAssets) {
    std::vector<std::string> languages;
    for (const Json& language : contentIndex.at("languages")) languages.push_back(language.at("name"));
    if (std::set<std::string>(languages.begin(), languages.end()).count("english") == 0)
        fail("content.json: no \"english\" language");
    const InterfaceTexts ui(streamingAssets / "Resources/InfoData/brindle_english_ui.json");
    const Json& labels = definition.at("languageLabels");

    Json& control = objectAt(objects, "MainControl");
    for (Json& c : control["components"]) {
        if (c.value("type", "") != "MainControl") continue;
        const size_t count = c["fields"]["occupationList"].size();
        c["fields"]["DescList"] =
            descriptions(streamingAssets / "Resources/InfoData/brindle_english_desc.json", count);
        c["fields"]["language"] = "english";
    }
    Json buttonPaths = Json::array();
    for (const std::string& language : languages)
        buttonPaths.push_back("Canvas/LanguagePopup/Buttons/" + language);
    addComponent(control,
                 component("LangGenerator", {{"popup", "Canvas/LanguagePopup"},
                                             {"load", "Canvas/Loading"},
                                             {"listBtnLang", std::move(buttonPaths)},
                                             {"roudedObj", "Canvas/LanguagePopup/Buttons/english/english"},
                                             {"ParentDummyObjBtn", "Canvas/LanguagePopup/Buttons"},
                                             {"MC", "MainControl"},
                                             {"cnvs", "Canvas"},
                                             {"Fdefault", definition.at("fonts")},
                                             {"texTmp", "Canvas/Library/listbar/Bar/Name"},
                                             {"progress", "Canvas/Loading/Progress"}}));

    Json& canvas = objectAt(objects, "Canvas");
    addChild(canvas, popup(languages, labels, ui));
    addChild(canvas, loadingOverlay(ui));
    Json& arPanel = objectAt(objects, "Canvas/ARPanel");
    addChild(
        arPanel,
        widget("Language", {0.9, 0.55}, {1, 0.65},
               {component("Image", {{"color", {0.55, 0.8, 0.95, 0.9}}}),
                component("Button",
                          {{"onClick", Json::array({call("MainControl", "LangGenerator", "actiPopup"),
                                                    call("MainControl", "LangGenerator", "GetButton")})}})},
               {keyedLabel("Label", "menu_language", ui["menu_language"], {0, 0}, {1, 1}, 18)}));
    for (const auto& [path, key] :
         {std::pair<const char*, const char*>{"Canvas/Library/Back/Label", "info_back"},
          {"Canvas/Library/Encyclopedia/Label", "info_read_more"},
          {"Canvas/Library/NarrationButton/Label", "info_listen"}}) {
        Json& label = objectAt(objects, path);
        for (Json& c : label["components"])
            if (c.value("type", "") == "Text") c["fields"]["text"] = ui[key];
        addComponent(label, component("ReplaceUI", {{"key", key}}));
    }

    objects.push_back({{"name", "GetTokenURL"}, {"components", Json::array({component("GetTokenURL")})}});
    Json colours = Json::array();
    const Json& palette = definition.at("listColours");
    for (size_t i = 0; i < 26; ++i) colours.push_back(palette[i % palette.size()]);
    objects.push_back(
        {{"name", "menuControl"},
         {"components",
          Json::array({component("MenuAR", {{"MC", "MainControl"},
                                            {"colorCon", std::move(colours)},
                                            {"logo", "Canvas/logo"},
                                            {"panerARObj", {"Canvas/ARPanel", "Canvas/Library"}}})})}});
}

}  // namespace brindle::scene_gen
