#include "brindle_languages.hpp"

#include "scene_parts.hpp"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace brindle::scene_gen {

namespace {

using namespace parts;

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
    return inactive(
        widget("LanguagePopup", {0.2, 0.15}, {0.8, 0.85}, {component("Image", {{"color", {1, 1, 1, 0.95}}})},
               {keyedLabel("Title", "language_title", ui["language_title"], {0, 0.85}, {1, 1}, 24),
                widget("Buttons", {0.05, 0.2}, {0.95, 0.85},
                       {component("GridLayoutGroup", {{"cellSize", {160, 48}}})}, std::move(buttons)),
                keyedButton("Apply", "language_apply", ui["language_apply"], {0.55, 0.02}, {0.95, 0.15},
                            Json::array({call(control, "LangGenerator", "gantibahasa", "")})),
                keyedButton("Close", "language_close", ui["language_close"], {0.05, 0.02}, {0.45, 0.15},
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
    addChild(arPanel, keyedButton("Language", "menu_language", ui["menu_language"], {0.9, 0.55}, {1, 0.65},
                                  Json::array({call("MainControl", "LangGenerator", "actiPopup"),
                                               call("MainControl", "LangGenerator", "GetButton")})));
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
}

}  // namespace brindle::scene_gen
