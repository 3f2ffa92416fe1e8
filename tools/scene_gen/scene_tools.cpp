#include "scene_tools.hpp"

#include <string>

#include "scene_parts.hpp"

namespace brindle::scene_gen {

using namespace parts;

namespace {

// The group's button, bound to toolsMenu on `host` with the group number.
Json icon(const std::string& host, int group) {
    return widget(
        "Icon", {0, 0}, {1, 1},
        {component("Image", {{"color", {0.98, 0.75, 0.05, 0.9}}}),
         component("Button", {{"onClick", Json::array({call(host, "toolsMenu", "openToolsAR", group)})}})},
        {label("Label", std::to_string(group + 1), {0, 0}, {1, 1}, 24)});
}

// A panel opening to the left of its group's button.
Json toolPanel(const char* name, Json content) {
    return inactive(widget(name, {-2.2, 0}, {-0.1, 1}, {component("Image", {{"color", {1, 1, 1, 0.9}}})},
                           {std::move(content)}));
}

// A panel's button: does its job, then closes the panel it is on (no second click sound).
Json toolButton(const char* name, const std::string& key, const InterfaceTexts& ui, Json job,
                const std::string& host, const std::string& panel) {
    return keyedButton(
        name, key, ui[key], {0.05, 0.1}, {0.95, 0.9},
        Json::array({std::move(job), call(host, "toolsMenu", "closemenu", {{"object", panel}})}));
}

struct ToolsSite {
    std::string parent;  // the interface object the panel goes in
    std::string host;    // the object carrying toolsMenu
    int mainScene = 0;
    Json help;   // what "How to play" does
    Json cards;  // what "Get the cards" does
    bool koreanPanel = false;
};

void addTools(Json& objects, const std::filesystem::path& streamingAssets, const ToolsSite& site) {
    const InterfaceTexts ui(streamingAssets / "Resources/InfoData/brindle_english_ui.json");
    const std::string tools = site.parent + "/Tools";
    const std::string group0 = tools + "/Group0", group1 = tools + "/Group1";
    JsonList second{toolPanel(
        "Panel", toolButton("GetCards", "menu_get_cards", ui, site.cards, site.host, group1 + "/Panel"))};
    if (site.koreanPanel)
        second.push_back(toolPanel("PanelKorean", toolButton("GetCards", "menu_get_cards", ui, site.cards,
                                                             site.host, group1 + "/PanelKorean")));
    second.push_back(icon(site.host, 1));
    Json panel = widget("Tools", {0.9, 0.66}, {0.98, 0.86}, {},
                        {widget("Group0", {0, 0.55}, {1, 1}, {},
                                {toolPanel("Panel", toolButton("Instructions", "menu_instructions", ui,
                                                               site.help, site.host, group0 + "/Panel")),
                                 icon(site.host, 0)}),
                         widget("Group1", {0, 0}, {1, 0.45}, {}, std::move(second))});
    addChild(objectAt(objects, site.parent), std::move(panel));
    addComponent(objectAt(objects, site.host),
                 component("toolsMenu", {{"toolsAR", {group0, group1}},
                                         {"SPganti", {nullptr, nullptr, nullptr, nullptr}},
                                         {"mainScene", site.mainScene}}));
}

}  // namespace

void addBrindleTools(Json& objects, const std::filesystem::path& streamingAssets) {
    addTools(objects, streamingAssets,
             {"Canvas/ARPanel", "MainControl", 0, call("Canvas/Instructions", "Transform", "SetActive", true),
              call("menuControl", "MenuAR", "getthecard", {{"object", "Canvas/Instructions"}}), true});
}

}  // namespace brindle::scene_gen
