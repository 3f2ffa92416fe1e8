/*
 * Adds the screenshot and recording controls to a scene that already has a Canvas, its ARPanel and
 * menuControl. The two buttons call components on menuControl by object path, component name and
 * method name, and both components write to one shared notice, also found by path. Renaming an
 * object here therefore means changing the paths that lead to it.
 */
#include "brindle_capture.hpp"

#include "scene_parts.hpp"

namespace brindle::scene_gen {

using namespace parts;

namespace {

const std::string kMenu = "menuControl";
const std::string kNotice = "Canvas/Notice";
const std::string kVideo = "Canvas/ARPanel/Video";

Json scaleClip(const char* name, Json keys) {
    // A key is {time, x, y, z}, so the last key's time is the clip's length: a last key of {1, 1,
    // 1, 1} gives 1. The keys must not be empty, and the length is read before they are moved into
    // the track.
    return {{"name", name},
            {"length", keys.back()[0]},
            {"wrap", "loop"},
            {"tracks", Json::array({{{"property", "localScale"}, {"keys", std::move(keys)}}})}};
}

// "rec" moves the button between resting and a slow pulse while a recording runs.
Json recordAnimator() {
    // The pulse goes from 1 to 0.85 at time 0.5 and back to 1 at time 1, so the loop joins without
    // a jump. Idle holds scale 1 with two equal keys, which brings the button back to full size
    // after a recording.
    Json controller = {
        {"parameters", Json::array({{{"name", "rec"}, {"type", "bool"}}})},
        {"states", Json::array({{{"name", "Idle"}, {"clip", scaleClip("idle", {{0, 1, 1, 1}, {1, 1, 1, 1}})}},
                                {{"name", "Recording"},
                                 {"clip", scaleClip("recording",
                                                    {{0, 1, 1, 1}, {0.5, 0.85, 0.85, 1}, {1, 1, 1, 1}})}}})},
        {"defaultState", "Idle"},
        {"transitions",
         Json::array(
             {{{"from", "Idle"}, {"to", "Recording"}, {"conditions", {{{"parameter", "rec"}, {"is", true}}}}},
              {{"from", "Recording"},
               {"to", "Idle"},
               {"conditions", {{{"parameter", "rec"}, {"is", false}}}}}})}};
    return component("Animator", {{"controller", std::move(controller)}});
}

}  // namespace

void addBrindleCaptureParts(Json& objects, const std::filesystem::path& streamingAssets) {
    const InterfaceTexts ui(streamingAssets / "Resources/InfoData/brindle_english_ui.json");
    addChild(objectAt(objects, "Canvas"),
             inactive(widget("Notice", {0.3, 0.45}, {0.7, 0.55}, {image({0.1, 0.1, 0.1, 0.8})},
                             {label("Text", "", {0, 0}, {1, 1}, 22)})));

    // Looked up after the notice was added, because growing the Canvas's list of children can move
    // them and leave an earlier reference dangling.
    Json& arPanel = objectAt(objects, "Canvas/ARPanel");
    addChild(arPanel, keyedButton("Photo", "menu_photo", ui["menu_photo"], {0.91, 0.78}, {0.99, 0.86},
                                  Json::array({call(kMenu, "ShareARmenu", "sharescreenshootfcn")})));
    Json video =
        keyedButton("Video", "menu_video", ui["menu_video"], {0.91, 0.68}, {0.99, 0.76},
                    Json::array({call(kMenu, "RecordScreenVideo", "recordVideo", {{"object", kVideo}})}));
    addComponent(video, recordAnimator());
    addChild(arPanel, std::move(video));

    Json& menu = objectAt(objects, kMenu);
    addComponent(menu, component("ShareARmenu", {{"notif", kNotice}, {"notifText", kNotice + "/Text"}}));
    addComponent(menu, component("RecordScreenVideo", {{"notif", kNotice},
                                                       {"notifText", kNotice + "/Text"},
                                                       {"_Camera", "ARRig/Camera"},
                                                       {"_Listener", "MainControl"}}));
}

}  // namespace brindle::scene_gen
