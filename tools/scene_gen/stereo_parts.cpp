/*
 * Adds the stereo mode's canvas and camera component to a scene's JSON object list, then points
 * the scene's existing switch, menu and button at them through path strings. addStereoParts does
 * the work from a StereoSite, and the two functions at the end supply the site of one scene each.
 * The objects a site names are looked up and edited in place, so the scene's builder has to have
 * added them first.
 */
#include "stereo_parts.hpp"

#include "scene_parts.hpp"

namespace brindle::scene_gen {

using namespace parts;

namespace {

// The picture each eye sees: the camera's whole height and the middle half of its width, which
// keeps a landscape picture's shape in half of a landscape screen.
const Json kEyeUv = {0.25, 0, 0.5, 1};
// The texture is 16:9, and the half of its width that kEyeUv takes is 640 x 720, the shape of half
// a 16:9 screen.
const Json kEyeTexture = {{"width", 1280}, {"height", 720}, {"depth", 24}};

Json eye(const char* name, Json anchorMin, Json anchorMax) {
    return widget(name, std::move(anchorMin), std::move(anchorMax),
                  {component("RawImage", {{"color", {1, 1, 1, 1}}, {"uvRect", kEyeUv}})});
}

Json stereoView() {
    Json view = widget("StereoView", {0, 0}, {1, 1},
                       {component("Canvas", {{"sortingOrder", 10}}), image({0, 0, 0, 1})},
                       {eye("LeftEye", {0, 0}, {0.5, 1}), eye("RightEye", {0.5, 0}, {1, 1})});
    // The index counts on widget() putting its own rectangle ahead of the components passed in; if
    // that order changed, this would overwrite the Canvas.
    view["components"][0] = component("RectTransform");
    return view;
}

// Returns a reference to the first component of the type, so that the caller's edits land in the
// scene itself; `where` serves the failure message alone.
Json& componentOf(Json& object, const std::string& type, const std::string& where) {
    for (Json& c : object["components"])
        if (c.value("type", "") == type) return c;
    fail(where + " has no " + type);
}

}  // namespace

void addStereoParts(Json& objects, const StereoSite& site) {
    // Appended before any reference into `objects` is taken, because growing a JSON array can move
    // its elements and would leave `owner` or `button` dangling.
    objects.push_back(stereoView());
    addComponent(objectAt(objects, site.camera),
                 component("ARVRCamera", {{"_camera", site.camera},
                                          {"_stereoscopicView", "StereoView"},
                                          {"_renderTexture", kEyeTexture},
                                          {"_leftEye", "StereoView/LeftEye"},
                                          {"_rightEye", "StereoView/RightEye"}}));
    Json& owner = objectAt(objects, site.switchObject);
    componentOf(owner, site.switchClass, site.switchObject)["fields"]["_arvrCamera"] = site.camera;
    componentOf(owner, site.canvasClass, site.switchObject)["fields"][site.canvasField] = site.canvas;
    Json& button = componentOf(objectAt(objects, site.stereoButton), "Button", site.stereoButton);
    // Assigns a whole new array, so a handler the button had before is replaced, not kept beside
    // this one.
    button["fields"]["onClick"] = Json::array({call(site.switchObject, site.switchClass, "switchARVR")});
}

void addBrindleStereoParts(Json& objects) {
    addStereoParts(objects, {.camera = "ARRig/Camera",
                             .switchObject = "menuControl",
                             .switchClass = "ShareARmenu",
                             .canvasClass = "MenuAR",
                             .canvasField = "ARCanvas",
                             .canvas = "Canvas",
                             .stereoButton = "Canvas/ARVR"});
}

// Here switchClass and canvasClass are the same, so both fields are set on one ColoringMenu
// component.
void addColorMeStereoParts(Json& objects) {
    addStereoParts(objects, {.camera = "ARRig/Camera",
                             .switchObject = "menuControl",
                             .switchClass = "ColoringMenu",
                             .canvasClass = "ColoringMenu",
                             .canvasField = "ARCanvas",
                             .canvas = "Canvas",
                             .stereoButton = "Canvas/AR/Stereo"});
}

}  // namespace brindle::scene_gen
