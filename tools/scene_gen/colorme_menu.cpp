/*
 * Adds the menu, gallery, screenshot and exit components to a scene that already exists as JSON,
 * then gives its buttons their click calls. Nothing is run here: a call is stored as data naming
 * an object's path, a component, a method and an argument. The page list sets the order of the
 * models, markers and materials, so equal places in those lists mean the same page. Objects are
 * found by path, which ties this code to the names the scene builder gives them.
 */
#include "colorme_menu.hpp"

#include "scene_parts.hpp"

namespace brindle::scene_gen {

using namespace parts;

namespace {

// An object renamed in the scene builder has to be renamed here too, or the lookup by path fails.
const std::string kMenu = "menuControl";
const std::string kMain = "Main";
const std::string kGallery = "Canvas/GalleryView";
const std::string kClick = "menuControl/Click";

// Replaces the onClick list of the button at `path`.
void bindButton(Json& objects, const std::string& path, JsonList calls) {
    for (Json& c : objectAt(objects, path)["components"])
        if (c.value("type", "") == "Button") {
            // The list is moved from, so the loop has to end with the first Button.
            c["fields"]["onClick"] = Json(std::move(calls));
            return;
        }
    // Reached when the object exists but none of its components is a Button.
    fail(path + " has no Button");
}

Json menuCall(const char* method, Json arg = nullptr) {
    return call(kMenu, "ColoringMenu", method, std::move(arg));
}

// With no argument given, a JSON null is passed on.
Json galleryCall(const char* method, Json arg = nullptr) {
    return call(kGallery, "GallerySave", method, std::move(arg));
}

// The change happens when the button is clicked; the object's starting state in the scene stays as
// built.
Json show(const std::string& path, bool shown) {
    return call(path, "Transform", "SetActive", shown);
}

// The wrapping marks the path as a reference to an object; a bare path would be a plain string
// argument.
Json objectArg(const std::string& path) {
    return {{"object", path}};
}

// Both lists grow in the same pass, so model i belongs to marker i. A page named Fox gives the
// marker Pages/Fox and the model Pages/Fox/Model/Fox, which follows the nesting made by
// pageTarget.
Json coloringMenu(const std::vector<ColorMePage>& pages) {
    Json models = Json::array();
    Json markers = Json::array();
    for (const ColorMePage& p : pages) {
        markers.push_back("Pages/" + p.name);
        models.push_back("Pages/" + p.name + "/Model/" + p.name);
    }
    // Canvas/AR/Stereo is added only later in wireColorMeMenu; that works because just its path is
    // stored here.
    return component("ColoringMenu", {{"Menu", {"Canvas/AR", kGallery}},
                                      {"cliks", kClick},
                                      {"Object3dList", std::move(models)},
                                      {"MarkerList", std::move(markers)},
                                      {"galleryParent", "GalleryModels"},
                                      {"camera", "ARRig/Camera"},
                                      {"arvrbtn", "Canvas/AR/Stereo"},
                                      {"Panelgallery", "GalleryRig"}});
}

Json gallerySave(const std::vector<ColorMePage>& pages) {
    Json materials = Json::array();
    for (const ColorMePage& p : pages) materials.push_back(p.material);
    return component("GallerySave", {{"getUVMeshFromMarker", "Capture"},
                                     {"galleryMenu",
                                      {kGallery + "/List", kGallery + "/Viewer", "GalleryModels",
                                       kGallery + "/ListButtons", kGallery + "/ViewerButtons"}},
                                     {"ContentImage", kGallery + "/List/Content"},
                                     {"DummyImage", kGallery + "/List/Entry"},
                                     {"ColoringMaterial", std::move(materials)}});
}

// Back from a shown entry to the list: the slots as they were before it, and every model holder
// shown again (the showing hid the holders of the other pages).
JsonList backToList(const std::vector<ColorMePage>& pages) {
    // With 26 pages the button carries 4 + 26 = 30 calls.
    JsonList calls{show(kGallery + "/List", true), show(kGallery + "/ListButtons", true),
                   show(kGallery + "/Viewer", false), show(kGallery + "/ViewerButtons", false)};
    for (const ColorMePage& p : pages) calls.push_back(show("GalleryModels/" + p.name, true));
    return calls;
}

Json notice() {
    return inactive(widget("Notice", {0.3, 0.45}, {0.7, 0.55}, {image({0.1, 0.1, 0.1, 0.8})},
                           {label("Text", "", {0, 0}, {1, 1}, 22)}));
}

Json exitHint() {
    return inactive(widget(
        "ExitHint", {0.3, 0.05}, {0.7, 0.15}, {image({0.1, 0.1, 0.1, 0.8})},
        {label("Text", "Press back again to quit", {0.02, 0}, {0.75, 1}, 20),
         button("Cancel", "Cancel", {0.77, 0.15}, {0.98, 0.85}, {call(kMain, "exitMenu", "ExitApp")})}));
}

}  // namespace

void wireColorMeMenu(Json& objects, const std::vector<ColorMePage>& pages, const Json& definition) {
    // Has to agree with the count and the default in panels(), since every number below it is
    // looked up as Canvas/Panels/N. The Help button and the layout use panel 0, so the count must
    // be at least 1.
    const int panelCount = definition.value("panelCount", 12);

    // The music must stay the first audio source on menuControl: a reference to the object
    // reads its first one, and the menu takes the one that is not the click sound as the music.
    addComponent(objectAt(objects, kMenu), coloringMenu(pages));
    addComponent(objectAt(objects, kGallery), gallerySave(pages));

    Json panelList = Json::array();
    for (int i = 0; i < panelCount; ++i) panelList.push_back("Canvas/Panels/" + std::to_string(i));
    Json& main = objectAt(objects, kMain);
    addComponent(main,
                 component("ARColoringMenu",
                           {{"panerARObj", std::move(panelList)},
                            {"arpanel", "Canvas/AR"},
                            {"cardInfoAddress", stringMember(definition, "cardInfoAddress", "definition")}}));
    addComponent(main, component("ShareColoringAR",
                                 {{"notif", "Canvas/Notice"}, {"notifText", "Canvas/Notice/Text"}}));
    addComponent(main, component("exitMenu", {{"textureExit", "Canvas/ExitHint"}}));

    // While the gallery is open its camera is the scene's camera: the AR camera is off.
    objectAt(objects, "GalleryRig/Camera")["tag"] = "MainCamera";

    Json& canvas = objectAt(objects, "Canvas");
    addChild(canvas, notice());
    addChild(canvas, exitHint());
    // Looked up only after the notice and the hint went in: growing the Canvas's children can move
    // them in memory and leave an earlier reference dangling.
    Json& ar = objectAt(objects, "Canvas/AR");
    addChild(ar, button("Photo", "Photo", {0.01, 0.64}, {0.09, 0.74},
                        {call(kMain, "ShareColoringAR", "screenShootFunction", objectArg(kClick))}));
    // The argument 0 is the panel's number: Canvas/Panels/0 is the one the layout treats as the
    // help panel.
    addChild(ar, button("Help", "Help", {0.01, 0.52}, {0.09, 0.62},
                        {call(kMain, "ARColoringMenu", "openARpanel", 0)}));
    addChild(ar, button("GetCards", "Get the cards", {0.01, 0.4}, {0.09, 0.5},
                        {call(kMain, "ARColoringMenu", "openlink")}));
    // Bound by the stereo parts (stereo_parts.hpp); the menu hides it on an iPad.
    addChild(ar, button("Stereo", "Viewer", {0.01, 0.28}, {0.09, 0.38}, {}));

    // The scene builder made these buttons with empty call lists. Capture and Save are missing
    // here because they got their calls when they were built.
    bindButton(objects, "Canvas/AR/OpenGallery", {menuCall("openGallery")});
    bindButton(objects, "Canvas/AR/Back", {menuCall("BackMenu")});
    bindButton(objects, "Canvas/AR/Mute", {menuCall("mute", objectArg("Canvas/AR/Mute/Muted"))});
    bindButton(objects, "Canvas/AR/Rotate", {menuCall("rotate90degree")});
    for (int i = 0; i < panelCount; ++i) {
        const std::string panel = "Canvas/Panels/" + std::to_string(i);
        // Each Close passes its own panel, so one method serves them all.
        bindButton(objects, panel + "/Close", {call(kMain, "ARColoringMenu", "closeMenu", objectArg(panel))});
    }

    const std::string entry = kGallery + "/List/Entry";
    // One click carries both calls, and both get the entry itself as their argument.
    bindButton(
        objects, entry,
        {galleryCall("ReviewerMap", objectArg(entry)), galleryCall("checkDelObject", objectArg(entry))});
    bindButton(objects, kGallery + "/ListButtons/Close", {menuCall("ClosedGallery")});
    bindButton(objects, kGallery + "/ListButtons/Delete", {galleryCall("Deletemap")});
    bindButton(objects, kGallery + "/ViewerButtons/BackToList", backToList(pages));
}

}  // namespace brindle::scene_gen
