#include "colorme_touch.hpp"

#include "scene_parts.hpp"

namespace brindle::scene_gen {

using namespace parts;

namespace {

// Adds `c` at the end of the onClick list of the button at `path`.
void alsoOnClick(Json& objects, const std::string& path, Json c) {
    for (Json& component : objectAt(objects, path)["components"])
        if (component.value("type", "") == "Button") {
            component["fields"]["onClick"].push_back(std::move(c));
            return;
        }
    fail(path + " has no Button");
}

}  // namespace

void addColorMeTouchParts(Json& objects) {
    objects.push_back(object("ModelTouch", {component("controlColoring", {{"MC", "menuControl"}})}));
    alsoOnClick(objects, "Canvas/AR/OpenGallery", call("ModelTouch", "Transform", "SetActive", false));
    alsoOnClick(objects, "Canvas/GalleryView/ListButtons/Close",
                call("ModelTouch", "Transform", "SetActive", true));
    addComponent(objectAt(objects, "GalleryModels"),
                 component("control3D", {{"parentCamera", "GalleryRig"}}));
}

}  // namespace brindle::scene_gen
