/*
 * Builds a scene's JSON tree from small pieces and turns bad input into a Failure. component()
 * wraps a type with its fields, object() gathers components and children under a name, and
 * widget() adds the rectangle that label(), button() and pictureButton() build on. Empty fields,
 * components and children are left out, so code that edits the tree later must expect those keys
 * to be absent.
 */
#include "scene_json.hpp"

#include <algorithm>
#include <fstream>

namespace brindle::scene_gen {

// The returned reference points into `object`, which must outlive it. A key holding null counts as
// present.
const Json& member(const Json& object, const char* name, const std::string& where) {
    if (!object.is_object() || !object.contains(name)) throw Failure(where + ": missing \"" + name + "\"");
    return object.at(name);
}

std::string stringMember(const Json& object, const char* name, const std::string& where) {
    const Json& v = member(object, name, where);
    if (!v.is_string()) throw Failure(where + ": \"" + name + "\" is not a string");
    return v.get<std::string>();
}

Json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw Failure("cannot read " + path.string());
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) throw Failure(path.string() + ": not valid JSON");
    return j;
}

// parts::objectAt() splits paths at '/', so "red/blue" becomes "red_blue" to stay reachable.
std::string objectName(std::string name) {
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

Json object(std::string name, JsonList components, JsonList children) {
    Json o = {{"name", std::move(name)}};
    if (!components.empty()) o["components"] = Json(std::move(components));
    if (!children.empty()) o["children"] = Json(std::move(children));
    return o;
}

Json component(const char* type, Json fields) {
    Json c = {{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

Json inactive(Json o) {
    o["active"] = false;
    return o;
}

Json image(Json colour) {
    return component("Image", {{"color", std::move(colour)}});
}

Json widget(std::string name, Json anchorMin, Json anchorMax, JsonList components, JsonList children) {
    // The RectTransform must stay first: pictureButton() edits components[0] and backLabel()
    // inserts right after it. With a zero sizeDelta the rectangle is exactly the area between its
    // anchors.
    JsonList all{component(
        "RectTransform",
        {{"anchorMin", std::move(anchorMin)}, {"anchorMax", std::move(anchorMax)}, {"sizeDelta", {0, 0}}})};
    for (auto& c : components) all.push_back(std::move(c));
    Json o = object(std::move(name), std::move(all), std::move(children));
    o["layer"] = 5;
    return o;
}

// The minimum never exceeds the font size: size 18 gives 12, size 10 gives 10.
Json labelFields(std::string text, int size) {
    return {{"text", std::move(text)},
            {"fontSize", size},
            {"alignment", "MiddleCenter"},
            {"resizeTextForBestFit", true},
            {"resizeTextMinSize", std::min(size, kLabelMinimumSize)}};
}

Json label(std::string name, std::string text, Json anchorMin, Json anchorMax, int size) {
    return widget(std::move(name), std::move(anchorMin), std::move(anchorMax),
                  {component("Text", labelFields(std::move(text), size))});
}

Json buttonImage() {
    return image({0.11, 0.3, 0.55, 1});
}

Json call(std::string target, std::string componentType, std::string method, Json arg) {
    Json b = {{"target", std::move(target)},
              {"component", std::move(componentType)},
              {"method", std::move(method)}};
    // Only null means no argument; 0 or false is still written.
    if (!arg.is_null()) b["arg"] = std::move(arg);
    return b;
}

Json button(std::string name, std::string text, Json anchorMin, Json anchorMax, JsonList onClick) {
    return widget(std::move(name), std::move(anchorMin), std::move(anchorMax),
                  {buttonImage(), component("Button", {{"onClick", Json(std::move(onClick))}})},
                  {label("Label", std::move(text), {0, 0}, {1, 1}, 18)});
}

Json pictureButton(Json button, std::string sprite) {
    // Relies on button() making the label its first child. The reference is not used after the
    // push_back() below, which may move the children.
    Json& label = button["children"][0];
    label["components"][0]["fields"]["anchorMax"] = {1, 0.3};
    Json picture = widget(
        "Picture", {0, 0.3}, {1, 1},
        {component("Image",
                   {{"sprite", std::move(sprite)}, {"preserveAspect", true}, {"raycastTarget", false}})});
    // Leaves a margin: 8 units narrower and 4 shorter than the button's upper 70%.
    picture["components"][0]["fields"]["sizeDelta"] = {-8, -4};
    button["children"].push_back(std::move(picture));
    return button;
}

Json rig(const char* name, const Json& camera, bool ar) {
    Json components =
        Json::array({component("Camera", {{"fieldOfView", camera.value("fieldOfView", 60.0f)},
                                          {"nearClipPlane", camera.value("nearClipPlane", 0.3f)},
                                          {"farClipPlane", camera.value("farClipPlane", 1000.0f)}})});
    if (ar) components.push_back(component("CameraImageRenderer"));
    Json cam = object("Camera", std::move(components));
    cam["position"] = camera.value("position", Json({0, 0, 0}));
    if (ar) cam["tag"] = "MainCamera";
    Json r = object(name, Json::array(), Json::array({std::move(cam)}));
    // Switching off the rig object, the camera's parent, takes the camera with it.
    return ar ? r : inactive(std::move(r));
}

}  // namespace brindle::scene_gen
