#include "scene_tools.hpp"

#include <string>
#include <vector>

#include "scene_parts.hpp"

namespace brindle::scene_gen {

using namespace parts;

namespace {

struct Tool {
    const char* name;
    const char* key;
    Json job;
};

struct ToolGroup {
    std::vector<Tool> tools;
    bool koreanPanel = false;     // child 1: the same tools, shown instead in "korean"
    Json languagePart = nullptr;  // child 3, when not null
};

struct ToolsSite {
    std::string parent;  // the interface object the panel goes in
    std::string host;    // the object carrying toolsMenu
    int mainScene = 0;
    std::vector<ToolGroup> groups;
    Json covered;  // the panels a tools panel could cover: it closes them when it opens
};

// The group's button, bound to toolsMenu on `host` with the group number, showing the group's
// closed picture.
Json icon(const std::string& host, int group) {
    const size_t closed = static_cast<size_t>(2 * group);
    return widget(
        "Icon", {0, 0}, {1, 1},
        {component("Image",
                   {{"sprite", kToolIcons[closed]}, {"color", {1, 1, 1, 1}}, {"preserveAspect", true}}),
         component("Button", {{"onClick", Json::array({call(host, "toolsMenu", "openToolsAR", group)})}})});
}

// A panel opening to the left of its group's icon, its tools one above the other; each does its
// job, then presses the group's icon, which closes the open group and shows the closed pictures
// again (its click restarts the job's click on the same source, so one is heard).
Json toolPanel(const char* name, const std::vector<Tool>& tools, const InterfaceTexts& ui,
               const std::string& host, int group, const Json& covered) {
    JsonList buttons;
    const double share = 1.0 / static_cast<double>(tools.size());
    for (size_t i = 0; i < tools.size(); ++i) {
        const double top = 1.0 - share * static_cast<double>(i), bottom = top - share;
        buttons.push_back(
            keyedButton(tools[i].name, tools[i].key, ui[tools[i].key], {0.05, bottom + 0.1 * share},
                        {0.95, top - 0.1 * share},
                        Json::array({tools[i].job, call(host, "toolsMenu", "openToolsAR", group)})));
    }
    return inactive(
        widget(name, {-2.2, 0}, {-0.1, 1},
               {component("Image", {{"color", {1, 1, 1, 0.9}}}), component("closeOther", {{"gm", covered}})},
               buttons));
}

void addTools(Json& objects, const std::filesystem::path& streamingAssets, const ToolsSite& site) {
    const InterfaceTexts ui(streamingAssets / "Resources/InfoData/brindle_english_ui.json");
    const std::string tools = site.parent + "/Tools";
    const int count = static_cast<int>(site.groups.size());
    JsonList groups;
    Json groupPaths = Json::array();
    for (int g = 0; g < count; ++g) {
        const ToolGroup& group = site.groups[static_cast<size_t>(g)];
        const std::string path = tools + "/Group" + std::to_string(g);
        JsonList children{toolPanel("Panel", group.tools, ui, site.host, g, site.covered)};
        if (group.koreanPanel)
            children.push_back(toolPanel("PanelKorean", group.tools, ui, site.host, g, site.covered));
        children.push_back(icon(site.host, g));
        if (!group.languagePart.is_null()) children.push_back(group.languagePart);
        // Stacked from the top, a small gap between neighbours.
        double top = static_cast<double>(count - g) / count,
               bottom = static_cast<double>(count - g - 1) / count;
        if (g > 0) top -= 0.05;
        if (g < count - 1) bottom += 0.05;
        groups.push_back(widget("Group" + std::to_string(g), {0, bottom}, {1, top}, {}, std::move(children)));
        groupPaths.push_back(path);
    }
    addChild(objectAt(objects, site.parent),
             widget("Tools", {0.9, 0.66}, {0.98, 0.86}, {}, std::move(groups)));
    addComponent(
        objectAt(objects, site.host),
        component("toolsMenu",
                  {{"toolsAR", std::move(groupPaths)},
                   {"SPganti", Json::array({kToolIcons[0], kToolIcons[1], kToolIcons[2], kToolIcons[3]})},
                   {"mainScene", site.mainScene}}));
}

// The story board's play mark on a small blue patch at the top-left corner of group 1's icon; it
// takes no presses, so the icon under it still does.
Json storiesMark() {
    return widget("StoriesMark", {0, 0.6}, {0.4, 1},
                  {component("Image", {{"color", {0.2, 0.55, 0.85, 1}}, {"raycastTarget", false}})},
                  {widget("Play", {0.15, 0.15}, {0.85, 0.85},
                          {component("Image", {{"sprite", "ui/icon_play.png"},
                                               {"preserveAspect", true},
                                               {"raycastTarget", false}})})});
}

}  // namespace

void addBrindleTools(Json& objects, const std::filesystem::path& streamingAssets) {
    ToolGroup help{
        {{"Instructions", "menu_instructions", call("Canvas/Instructions", "Transform", "SetActive", true)}},
        false,
        nullptr};
    ToolGroup cards{{{"GetCards", "menu_get_cards",
                      call("menuControl", "MenuAR", "getthecard", {{"object", "Canvas/Instructions"}})}},
                    true,
                    storiesMark()};
    addTools(
        objects, streamingAssets,
        {"Canvas/ARPanel", "MainControl", 0, {std::move(help), std::move(cards)}, {"Canvas/Instructions"}});
}

void addColorMeTools(Json& objects, const std::filesystem::path& streamingAssets) {
    ToolGroup tools{{{"Instructions", "menu_instructions", call("Main", "ARColoringMenu", "openARpanel", 0)},
                     {"GetCards", "menu_get_cards", call("Main", "ARColoringMenu", "openlink")}},
                    false,
                    nullptr};
    // The help panels sit in the middle, where a portrait canvas has the tools panel too.
    Json panels = Json::array();
    for (const Json& panel : objectAt(objects, "Canvas/Panels")["children"])
        panels.push_back("Canvas/Panels/" + panel.at("name").get<std::string>());
    addTools(objects, streamingAssets,
             {"Canvas/AR", "menuControl", 1, {std::move(tools)}, std::move(panels)});
}

}  // namespace brindle::scene_gen
