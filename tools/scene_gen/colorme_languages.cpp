/*
 * Adds language switching to an already built colouring scene. A LangGeneratorColouring manager
 * goes on Main, a popup and a loading overlay go under Canvas, and a button under Canvas/AR opens
 * the popup. Labels the scene already has are then given text keys, and the help panel gets its
 * keyed title and steps. The objects are found by fixed paths, so this has to run after the parts
 * that create them.
 */
#include "colorme_languages.hpp"

#include "scene_parts.hpp"

#include <string>
#include <utility>
#include <vector>

namespace brindle::scene_gen {

namespace {

using namespace parts;

// An object without a components array simply has none, and a component without a type is compared
// as an empty string.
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
    {"Canvas/Panels/0/Close/Label", "language_close"},
};

// The help panel's steps, in the order they are done; the layout stacks them under its title.
constexpr const char* kHelpSteps[] = {"colour_help_colour", "colour_help_show", "colour_help_capture",
                                      "colour_help_save", "colour_help_gallery"};

}  // namespace

void addColorMeLanguageParts(Json& objects, const Json& contentIndex, const Json& definition,
                             const std::filesystem::path& streamingAssets) {
    const std::vector<std::string> languages = contentLanguages(contentIndex);
    const InterfaceTexts ui(streamingAssets / "Resources/InfoData/brindle_english_ui.json");

    Json manager = languageManager("LangGeneratorColouring", languages);
    // The CM field is set only if menuControl carries ColoringMenu; otherwise it is left out
    // altogether. This must happen before the manager is moved into Main.
    if (hasComponent(objectAt(objects, "menuControl"), "ColoringMenu"))
        manager["fields"]["CM"] = "menuControl";
    addComponent(objectAt(objects, "Main"), std::move(manager));

    Json& canvas = objectAt(objects, "Canvas");
    // The last argument ties the popup to the manager by object, component and method name, so it
    // must agree with where the manager was attached.
    addChild(canvas, languagePopup(languages, definition.at("languageLabels"), ui,
                                   {"Main", "LangGeneratorColouring", "buttonLangColoring"}));
    addChild(canvas, loadingOverlay(ui));
    addChild(objectAt(objects, "Canvas/AR"),
             keyedButton("Language", "menu_language", ui["menu_language"], {0.01, 0.64}, {0.09, 0.74},
                         Json::array({call("Main", "LangGeneratorColouring", "actiPopup"),
                                      call("Main", "LangGeneratorColouring", "GetButton")})));
    // This only keys labels that exist; a path in the table has to follow any renaming in the
    // scene.
    for (const auto& [path, key] : kKeyedLabels) keyLabel(objects, path, key, ui);
    Json& help = objectAt(objects, "Canvas/Panels/0");
    addChild(help, keyedLabel("Title", "menu_instructions", ui["menu_instructions"], {0, 0}, {1, 1}, 28));
    // The text key doubles as the object's name. Anchors are the same for each step because the
    // panel's layout does the placing.
    for (const char* key : kHelpSteps) addChild(help, keyedLabel(key, key, ui[key], {0, 0}, {1, 1}, 22));

    objects.push_back({{"name", "GetTokenURL"}, {"components", Json::array({component("GetTokenURL")})}});
}

}  // namespace brindle::scene_gen
