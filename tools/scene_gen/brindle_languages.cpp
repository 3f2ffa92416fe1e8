/*
 * Makes the built scene multilingual: it fills MainControl with the English descriptions, attaches
 * the language manager to it, and adds the popup, the loading overlay and the button that opens
 * the popup. Labels the scene builder made with fixed English words get their interface-text keys
 * here, so those objects must exist beforehand.
 */
#include "brindle_languages.hpp"

#include "scene_parts.hpp"

#include <string>
#include <utility>
#include <vector>

namespace brindle::scene_gen {

namespace {

using namespace parts;

std::vector<std::string> descriptions(const std::filesystem::path& file, size_t count) {
    const Json document = readJson(file);
    std::vector<std::string> out;
    for (const Json& list : document.at("data")) {
        // Lists beyond `count` are ignored: with 26 characters and 30 lists, the first 26 are
        // taken in file order. From each, the value of the second item is the description.
        if (out.size() == count) break;
        out.push_back(list.at("items").at(1).at("value").get<std::string>());
    }
    if (out.size() < count) fail(file.string() + ": fewer lists than characters");
    return out;
}

}  // namespace

void addLanguageParts(Json& objects, const Json& contentIndex, const Json& definition,
                      const std::filesystem::path& streamingAssets) {
    const std::vector<std::string> languages = contentLanguages(contentIndex);
    const InterfaceTexts ui(streamingAssets / "Resources/InfoData/brindle_english_ui.json");
    const Json& labels = definition.at("languageLabels");

    Json& control = objectAt(objects, "MainControl");
    for (Json& c : control["components"]) {
        if (c.value("type", "") != "MainControl") continue;
        // The count comes from the names already in the component, so description i belongs to
        // name i.
        const size_t count = c["fields"]["occupationList"].size();
        c["fields"]["DescList"] =
            descriptions(streamingAssets / "Resources/InfoData/brindle_english_desc.json", count);
        c["fields"]["language"] = "english";
    }
    Json manager = languageManager("LangGenerator", languages);
    manager["fields"]["MC"] = "MainControl";
    manager["fields"]["Fdefault"] = definition.at("fonts");
    manager["fields"]["texTmp"] = "Canvas/Library/listbar/Bar/Name";
    // Added after the loop above, since growing the components array while iterating over it would
    // invalidate the iterators.
    addComponent(control, std::move(manager));

    Json& canvas = objectAt(objects, "Canvas");
    addChild(canvas, languagePopup(languages, labels, ui, {"MainControl", "LangGenerator", "buttonLang"}));
    addChild(canvas, loadingOverlay(ui));
    Json& arPanel = objectAt(objects, "Canvas/ARPanel");
    addChild(arPanel, keyedButton("Language", "menu_language", ui["menu_language"], {0.9, 0.55}, {1, 0.65},
                                  Json::array({call("MainControl", "LangGenerator", "actiPopup"),
                                               call("MainControl", "LangGenerator", "GetButton")})));
    for (const auto& [path, key] :
         {std::pair<const char*, const char*>{"Canvas/Library/Back/Label", "info_back"},
          {"Canvas/Library/Encyclopedia/Label", "info_read_more"},
          {"Canvas/Library/NarrationButton/Label", "info_listen"}})
        keyLabel(objects, path, key, ui);

    // Growing `objects` can move its elements, so this comes after the last use of `control`,
    // `canvas` and `arPanel`.
    objects.push_back({{"name", "GetTokenURL"}, {"components", Json::array({component("GetTokenURL")})}});
}

}  // namespace brindle::scene_gen
