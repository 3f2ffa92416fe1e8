/*
 * Builds the story board, the now-playing line and the mark under Canvas, an opening button under
 * Canvas/ARPanel, and the StoryTelling component on MainControl that drives them. The three
 * parents are looked up by path, so they must exist before this runs. Stories are taken in content
 * index order, and each one's place, counted from 1, sets its row on the board and the number its
 * play control passes. The buttons act through calls to StoryTelling, which in turn gets the paths
 * of the objects made here.
 */
#include "brindle_story.hpp"

#include "scene_parts.hpp"

namespace brindle::scene_gen {

using namespace parts;

namespace {

const std::string kMain = "MainControl";
const std::string kBoard = "Canvas/StoryBoard";
const char* kPlayIcon = "ui/icon_play.png";
const char* kPauseIcon = "ui/icon_pause.png";

Json storyCall(const char* method, Json arg = nullptr) {
    return call(kMain, "StoryTelling", method, std::move(arg));
}

// The picture is a child of the pressable background, inset by 15 percent on each side. It starts
// with the play icon for either use; StoryTelling holds both icon paths.
Json iconControl(const char* name, Json anchorMin, Json anchorMax, Json onClick) {
    return widget(name, std::move(anchorMin), std::move(anchorMax),
                  {image({0.2, 0.55, 0.85, 1}), component("Button", {{"onClick", std::move(onClick)}})},
                  {widget("Icon", {0.15, 0.15}, {0.85, 0.85},
                          {component("Image", {{"sprite", kPlayIcon}, {"preserveAspect", true}})})});
}

// Dark on the light board, so it reads on a stored story's opaque white too.
Json titleLabel(const std::string& title) {
    Json l = label("Title", title, {0.12, 0}, {1, 1}, 20);
    // Index 1 relies on the order in which label lists its components. If that order changes, this
    // line and the matching one for the board's title must change too.
    l["components"][1]["fields"]["color"] = {0.1, 0.15, 0.3, 1};
    return l;
}

// Transparent and pressable until its story is stored; then its play control shows.
Json storyButton(const std::string& name, const std::string& title, int position) {
    // Rows are 0.1 high and 0.12 apart: position 1 spans 0.74 to 0.84, position 2 spans 0.62 to
    // 0.72. Position 7 ends at 0.02, so it is the last row that fits within the board.
    const double top = 0.84 - 0.12 * (position - 1);
    // Pressing the row passes the story's name, whereas its play control passes the position.
    return widget(name, {0.05, top - 0.1}, {0.95, top},
                  {component("Image", {{"color", {1, 1, 1, 0}}}),
                   component("Button", {{"onClick", Json::array({storyCall("openData", name)})}})},
                  {inactive(iconControl("Play", {0.0, 0.05}, {0.1, 0.95},
                                        Json::array({storyCall("PlayAudio", position)}))),
                   titleLabel(title)});
}

}  // namespace

void addBrindleStoryParts(Json& objects, const Json& contentIndex,
                          const std::filesystem::path& streamingAssets) {
    const InterfaceTexts ui(streamingAssets / "Resources/InfoData/brindle_english_ui.json");

    Json title = keyedLabel("Title", "stories_title", ui["stories_title"], {0, 0.88}, {1, 1}, 26);
    title["components"][1]["fields"]["color"] = {0.1, 0.15, 0.3, 1};
    JsonList board{std::move(title)};
    Json buttons = Json::array();
    int position = 0;
    for (const Json& entry : member(contentIndex, "stories", "content.json")) {
        const std::string where = "content.json story " + std::to_string(position);
        ++position;
        // Positions must run 1, 2, 3 without gaps or repeats. For positions 1 and 3 the second
        // entry fails as "content.json story 1", because the message counts from 0.
        if (member(entry, "position", where) != position) fail(where + ": out of board order");
        const std::string name = stringMember(entry, "name", where);
        board.push_back(storyButton(name, stringMember(entry, "title", where), position));
        // Kept in board order, so element 0 is the button of the story at position 1.
        buttons.push_back(kBoard + "/" + name);
    }
    // Loading and Close follow the stories, which leaves the title as child 0 and the story at
    // position n as child n.
    board.push_back(inactive(widget("Loading", {0, 0}, {0.1, 1}, {image({1, 0.8, 0.25, 0.9})})));
    // StoryTelling is told first, then the board is hidden.
    board.push_back(button("Close", "X", {0.9, 0.9}, {1, 1},
                           {storyCall("closemenu"), call(kBoard, "Transform", "SetActive", false)}));

    Json& canvas = objectAt(objects, "Canvas");
    addChild(canvas, inactive(widget("StoryBoard", {0.2, 0.1}, {0.8, 0.9}, {image({0.93, 0.95, 1, 0.95})},
                                     std::move(board))));
    Json line = widget(
        "NowPlaying", {0.3, 0.02}, {0.7, 0.1}, {text("", 20)},
        {iconControl("Pause", {0.0, 0.05}, {0.12, 0.95}, Json::array({storyCall("PlayAudioTransform")}))});
    addChild(canvas, inactive(std::move(line)));
    addChild(canvas,
             inactive(widget(
                 "tandaobj", {0.3, 0.45}, {0.7, 0.55},
                 {image({0.1, 0.1, 0.1, 0.85}),
                  component("Button", {{"onClick", Json::array({storyCall("actipetanda")})}})},
                 {keyedLabel("Text", "stories_new_voices", ui["stories_new_voices"], {0, 0}, {1, 1}, 22)})));
    // The panel is looked up after the last addition to Canvas, since growing the child list could
    // invalidate a reference into it.
    addChild(
        objectAt(objects, "Canvas/ARPanel"),
        keyedButton("Stories", "menu_stories", ui["menu_stories"], {0.91, 0.28}, {0.99, 0.38},
                    Json::array({call(kBoard, "Transform", "SetActive", true), storyCall("actipeicon")})));

    // The story plays on the background music's source ("Music", made with the scene's sounds).
    Json& main = objectAt(objects, kMain);
    // These paths must match the names given above. The clip list starts with a single null entry.
    addComponent(main, component("StoryTelling", {{"_audioSourceStoryTelling", "Music"},
                                                  {"txtLoader", "Canvas/NowPlaying"},
                                                  {"ply", kPlayIcon},
                                                  {"stp", kPauseIcon},
                                                  {"BtnboardStory", std::move(buttons)},
                                                  {"listClip", Json::array({nullptr})},
                                                  {"loadingan", kBoard + "/Loading"},
                                                  {"tandaobject", "Canvas/tandaobj"}}));
}

}  // namespace brindle::scene_gen
