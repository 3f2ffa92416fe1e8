#include "colorme_languages.hpp"

#include "scene_parts.hpp"

#include <string>
#include <utility>
#include <vector>

namespace brindle::scene_gen {

namespace {

using namespace parts;

bool hasComponent(const Json& object, const char* type) {
    for (const Json& c : object.value("components", Json::array()))
        if (c.value("type", "") == type) return true;
    return false;
}

// The scene's labels that show interface text, by the path of their Text.
constexpr std::pair<const char*, const char*> kKeyedLabels[] = {
    {"Canvas/AR/CaptureButtons/Capture/Label", "colour_capture"},
    {"Canvas/AR/CaptureButtons/Save/Label", "colour_save"},
    {"Canvas/AR/Saved/Label", "colour_saved"},
    {"Canvas/AR/OpenGallery/Label", "colour_gallery"},
    {"Canvas/AR/Back/Label", "menu_back"},
    {"Canvas/AR/Mute/Label", "menu_sound"},
    {"Canvas/AR/Rotate/Label", "colour_turn"},
    {"Canvas/GalleryView/ListButtons/Close/Label", "menu_back"},
    {"Canvas/GalleryView/ListButtons/Delete/Label", "colour_delete"},
    {"Canvas/GalleryView/ViewerButtons/BackToList/Label", "menu_back"},
    {"Canvas/ExitHint/Text", "exit_hint"},
    {"Canvas/ExitHint/Cancel/Label", "exit_cancel"},
};

}  // namespace

void addColorMeLanguageParts(Json& objects, const Json& contentIndex, const Json& definition,
                             const std::filesystem::path& streamingAssets) {
    const std::vector<std::string> languages = contentLanguages(contentIndex);
    const InterfaceTexts ui(streamingAssets / "Resources/InfoData/brindle_english_ui.json");

    Json manager = languageManager("LangGeneratorColouring", languages);
    if (hasComponent(objectAt(objects, "menuControl"), "ColoringMenu"))
        manager["fields"]["CM"] = "menuControl";
    addComponent(objectAt(objects, "Main"), std::move(manager));

    Json& canvas = objectAt(objects, "Canvas");
    addChild(canvas, languagePopup(languages, definition.at("languageLabels"), ui,
                                   {"Main", "LangGeneratorColouring", "buttonLangColoring"}));
    addChild(canvas, loadingOverlay(ui));
    addChild(objectAt(objects, "Canvas/AR"),
             keyedButton("Language", "menu_language", ui["menu_language"], {0.01, 0.64}, {0.09, 0.74},
                         Json::array({call("Main", "LangGeneratorColouring", "actiPopup"),
                                      call("Main", "LangGeneratorColouring", "GetButton")})));
    for (const auto& [path, key] : kKeyedLabels) keyLabel(objects, path, key, ui);

    objects.push_back({{"name", "GetTokenURL"}, {"components", Json::array({component("GetTokenURL")})}});
}

}  // namespace brindle::scene_gen
