/*
 * Adds the AR scene's menu: the side bar and its switch, the instruction panel, the exit hint, and
 * the menuControl object whose components answer their buttons. Widgets are built as separate
 * values and then moved into the Canvas, while the components refer to them by path. It has to run
 * before addBrindleCaptureParts(), which looks up menuControl to add its own components.
 */
#include "brindle_menu.hpp"

#include "scene_parts.hpp"

namespace brindle::scene_gen {

using namespace parts;

void addMenuParts(Json& objects, const Json& definition, const std::filesystem::path& streamingAssets) {
    const InterfaceTexts ui(streamingAssets / "Resources/InfoData/brindle_english_ui.json");
    const std::string menu = "menuControl";
    // Builds the one-entry onClick list for a MenuAR method. The argument is null when the method
    // takes none, a plain value such as "ColorMe", or an {"object", path} pair that names a scene
    // object.
    auto menuCall = [&](const char* method, Json arg = nullptr) {
        return Json::array({call(menu, "MenuAR", method, std::move(arg))});
    };

    Json sound =
        keyedButton("Sound", "menu_sound", ui["menu_sound"], {0, 0.75}, {1, 0.95}, menuCall("setupMusic"));
    // Starts hidden; MenuAR reaches it through its "gm" path, which must follow any renaming of
    // SideBar, Sound or Muted.
    addChild(sound, inactive(widget("Muted", {0, 0}, {1, 1},
                                    {component("Image", {{"color", {0.85, 0.25, 0.2, 0.6}}})})));
    // The buttons' rectangles are shares of the side bar. layOutBrindleScene() later makes the bar
    // 312 high, so a button from 0.75 to 0.95 is 0.2 * 312 = 62.4 high, with gaps of 15.6 between
    // neighbours.
    Json sideBar =
        widget("SideBar", {0.0, 0.3}, {0.12, 0.85}, {component("Image", {{"color", {1, 1, 1, 0.8}}})},
               {std::move(sound),
                keyedButton("Instructions", "menu_instructions", ui["menu_instructions"], {0, 0.5}, {1, 0.7},
                            Json::array({call("Canvas/Instructions", "Transform", "SetActive", true)})),
                keyedButton("GetCards", "menu_get_cards", ui["menu_get_cards"], {0, 0.25}, {1, 0.45},
                            menuCall("getthecard", {{"object", "Canvas/Instructions"}})),
                keyedButton("Colouring", "menu_colouring", ui["menu_colouring"], {0, 0.0}, {1, 0.2},
                            menuCall("openColorMe", "ColorMe"))});
    Json instructions = widget(
        "Instructions", {0.25, 0.3}, {0.75, 0.7}, {component("Image", {{"color", {1, 1, 1, 0.95}}})},
        {keyedLabel("Text", "instruction_cards", ui["instruction_cards"], {0.05, 0.35}, {0.95, 0.95}, 22),
         keyedButton("Ok", "instruction_ok", ui["instruction_ok"], {0.35, 0.05}, {0.65, 0.25},
                     menuCall("closeInstruction", {{"object", "Canvas/Instructions"}}))});

    // Shown for a second after one press of the back key; a second press while it is up quits.
    Json exitHint = inactive(
        widget("ExitHint", {0.3, 0.05}, {0.7, 0.15}, {component("Image", {{"color", {0.1, 0.1, 0.1, 0.8}}})},
               {keyedLabel("Text", "exit_hint", ui["exit_hint"], {0.02, 0}, {0.75, 1}, 20),
                keyedButton("Cancel", "exit_cancel", ui["exit_cancel"], {0.77, 0.15}, {0.98, 0.85},
                            Json::array({call(menu, "exitMenu", "ExitApp")}))}));

    Json& canvas = objectAt(objects, "Canvas");
    // The side bar's switch shows a mark, not a word: no interface text names it.
    addChild(canvas, widget("Menu", {0.0, 0.88}, {0.06, 0.98},
                            {component("Image", {{"color", {0.55, 0.8, 0.95, 0.9}}}),
                             component("Button", {{"onClick", menuCall("sideBars")}})},
                            {widget("Label", {0, 0}, {1, 1}, {text("...", 24)})}));
    addChild(canvas, std::move(sideBar));
    addChild(canvas, std::move(instructions));
    addChild(canvas, std::move(exitHint));

    Json colours = Json::array();
    const Json& palette = definition.at("listColours");
    // One colour per character, repeating the palette when it is shorter: with 6 colours,
    // character 7 gets colour 7 % 6 = 1. The palette must not be empty, and 26 must stay equal to
    // kCharacterCount in brindle_scene.cpp.
    for (size_t i = 0; i < 26; ++i) colours.push_back(palette[i % palette.size()]);
    // Comes after the last use of `canvas`, because adding a top-level object can move the others
    // and invalidate that reference.
    objects.push_back(
        {{"name", menu},
         {"components",
          Json::array({component("MenuAR", {{"MC", "MainControl"},
                                            {"colorCon", std::move(colours)},
                                            {"logo", "Canvas/logo"},
                                            {"sidebarObj", "Canvas/SideBar"},
                                            {"listbarObj", "Canvas/Library/listbar"},
                                            {"gm", "Canvas/SideBar/Sound/Muted"},
                                            {"panerARObj", {"Canvas/ARPanel", "Canvas/Library"}}}),
                       component("exitMenu", {{"textureExit", "Canvas/ExitHint"}})})}});
}

}  // namespace brindle::scene_gen
