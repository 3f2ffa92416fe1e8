/*
 * Builds the whole colouring scene in memory from the content index and the definition, and
 * returns it with the text of its material files. readPages checks the characters and derives the
 * names and paths of each page, and the small builders turn those into targets, gallery holders,
 * the capture object and the canvas. The menu, stereo, language, sound, touch and layout steps
 * then edit the same object list in turn. Objects refer to one another by path, so a name given
 * here is also a key for those steps. Errors travel as exceptions and become an Error result at
 * the end.
 */
#include "colorme_scene.hpp"

#include <cstdio>

#include "colorme_languages.hpp"
#include "colorme_menu.hpp"
#include "colorme_touch.hpp"
#include "scene_json.hpp"
#include "scene_layout.hpp"
#include "scene_sounds.hpp"
#include "stereo_parts.hpp"

namespace brindle::scene_gen {

namespace {

// Characters after the first 26 are ignored; a shorter list is refused.
constexpr int kPageCount = 26;

struct Page {
    // From 0 to 25; it sets the page's place in both grids and the number in its material's file
    // name.
    int index = 0;
    std::string name;  // object name of the target, the model holder in the gallery, the files
    // Uses the name as the content index spells it, while the object name has gone through
    // objectName, so the two can differ.
    std::string target;
    std::string picture;
    // The mesh of both the model and its capture indicator.
    std::string model;
    std::string material;
};

std::vector<Page> readPages(const SceneInputs& in) {
    const Json& list = member(in.contentIndex, "characters", "content.json");
    if (!list.is_array() || list.size() < static_cast<size_t>(kPageCount))
        throw Failure("content.json: expected " + std::to_string(kPageCount) + " characters");
    const std::string folder = stringMember(in.definition, "materialsFolder", "definition");
    std::vector<Page> out;
    for (int i = 0; i < kPageCount; ++i) {
        const Json& entry = list[static_cast<size_t>(i)];
        const std::string where = "content.json character " + std::to_string(i);
        // The stored index must equal the place in the list, because models, gallery holders and
        // materials are matched by position. An entry in place 3 that says 4 stops the build.
        if (member(entry, "index", where) != i) throw Failure(where + ": out of order");
        Page p;
        p.index = i;
        const std::string name = stringMember(entry, "name", where);
        p.name = objectName(name);
        // Gallery file names are split at '_' into number, page name and ending.
        if (p.name.find('_') != std::string::npos) throw Failure(where + ": a page name may not hold '_'");
        // The tracker names each page picture "Page_" + the character's name in the content index.
        p.target = "Page_" + name;
        p.picture = stringMember(entry, "page", where);
        p.model = stringMember(entry, "page_model", where);
        // Index 3 with the key fox gives 03_fox.mat.json in the materials folder; the two digits,
        // the underscore and the closing zero need 4 of the 16 bytes.
        char file[16];
        std::snprintf(file, sizeof file, "%02d_", i);
        p.material = folder + "/" + file + stringMember(entry, "key", where) + ".mat.json";
        out.push_back(std::move(p));
    }
    return out;
}

// The figure's relief in one flat green, a little larger than the model, shown in the model's
// place while a capture maps the live picture.
Json captureIndicator(const std::string& mesh) {
    // Written inline instead of naming the page's material file, so the indicator does not share
    // the material that a capture recolours.
    const Json material = {{"shader", "dobelSided"}, {"colors", {{"_Color", {0.2, 0.85, 0.35, 1}}}}};
    Json indicator =
        object("CaptureIndicator", {component("MeshFilter", {{"mesh", mesh}}),
                                    component("MeshRenderer", {{"materials", Json::array({material})}})});
    indicator["scale"] = {1.04, 1.04, 1.1};
    return inactive(std::move(indicator));
}

// The target and the model inside its Model child have the same name, and the menu's model paths
// rely on that. The renderer and the ImageTracker must name the same material file.
Json pageTarget(const Page& p, const Json& layout) {
    Json model = object(p.name, {component("MeshFilter", {{"mesh", p.model}}),
                                 component("MeshRenderer", {{"materials", Json::array({p.material})}}),
                                 component("AudioSource", {{"playOnAwake", false}})});
    Json holder = object("Model", {}, {std::move(model)});
    Json turned = object("Turned");
    turned["rotation"] = layout.value("turnedRotation", Json({-90, 0, 0}));
    // The order of the four children counts, as they are known by number: 0 the picture, 1 the
    // model, 2 the turned holder, 3 the indicator.
    Json target =
        object(p.name,
               {component("ImageTargetBehaviour", {{"targetName", p.target}}),
                component("ImageTracker", {{"ColoringMaterial", p.material}})},
               {object("Picture"), std::move(holder), std::move(turned), captureIndicator(p.model)});
    // Rows of 13 centred on column 6. With a spacing of 0.4, page 0 stands at x -2.4 and z 5, and
    // page 20 (column 7, row 1) at x 0.4 and z 5.4. The row is a whole-number division made before
    // the cast.
    const float spacing = layout.value("spacing", 0.4f);
    target["position"] = {(static_cast<float>(p.index % 13) - 6.0f) * spacing, 0,
                          5.0f + static_cast<float>(p.index / 13) * spacing};
    return target;
}

// The holders are empty and follow the page order, so child k belongs to model k.
Json galleryModels(const std::vector<Page>& pages, const Json& def) {
    const Json& layout = member(def, "galleryModels", "definition");
    const Json origin = layout.value("origin", Json({0, 0, 0}));
    // Must not be 0, since the page index is divided by it.
    const int columns = layout.value("columns", 13);
    const Json spacing = layout.value("spacing", Json({0.3, 0.45}));
    const float scale = layout.value("scale", 0.25f);
    Json holders = Json::array();
    for (const Page& p : pages) {
        Json h = object(p.name);
        // With the defaults, page 20 stands at x 7 * 0.3 = 2.1 and y 0.45. A spacing of 0 and 0
        // puts every holder at the origin, which takes three numbers.
        h["position"] = {
            origin[0].get<float>() + static_cast<float>(p.index % columns) * spacing[0].get<float>(),
            origin[1].get<float>() + static_cast<float>(p.index / columns) * spacing[1].get<float>(),
            origin[2].get<float>()};
        h["rotation"] = layout.value("rotation", Json({0, 0, 0}));
        h["scale"] = {scale, scale, scale};
        holders.push_back(std::move(h));
    }
    return object("GalleryModels", {}, std::move(holders));
}

// The parent, the material and the texture name have to come from the same page. readPages returns
// 26 pages or throws, so there is a first one.
Json captureComponent(const Page& first) {
    return object("Capture", {component("GetUVMeshFromMarker", {{"_cameraRenderer", "ARRig/Camera"},
                                                                {"coorParent", "Pages/" + first.name},
                                                                {"ShowButtons", "Canvas/AR/CaptureButtons"},
                                                                {"textSaved", "Canvas/AR/Saved"},
                                                                {"matColoring", first.material},
                                                                {"TextureName", first.name}})});
}

// The capture component colours this button's picture white, opaque when there is something to
// save and faint when not, so the picture is white and the label dark.
Json saveButton(const std::string& capture) {
    Json save =
        button("Save", "Save", {0, 0}, {1, 0.45}, {call(capture, "GetUVMeshFromMarker", "SaveTexture")});
    // These fixed places rely on the order in which button() and label() build their parts:
    // component 1 is the picture, and component 1 of child 0 carries the label's colour.
    save["components"][1] = image({1, 1, 1, 1});
    save["children"][0]["components"][1]["fields"]["color"] = {0.15, 0.25, 0.45, 1};
    return save;
}

Json arInterface() {
    const std::string capture = "Capture";
    // Capture takes the top 45 percent and Save the bottom 45. At the layout's height of 176 that
    // is 79.2 each with a gap of 17.6.
    Json buttons = widget(
        "CaptureButtons", {0.88, 0.3}, {0.99, 0.6}, {},
        {button("Capture", "Capture", {0, 0.55}, {1, 1}, {call(capture, "GetUVMeshFromMarker", "GantiMaps")}),
         saveButton(capture)});
    Json saved = inactive(widget("Saved", {0.35, 0.85}, {0.65, 0.95}, {image({0.2, 0.6, 0.3, 0.85})},
                                 {label("Label", "Saved in the gallery", {0, 0}, {1, 1}, 22)}));
    Json mute = button("Mute", "Music", {0.01, 0.76}, {0.09, 0.86}, {});
    // Starts hidden; the menu passes this object to its mute call by the path
    // Canvas/AR/Mute/Muted, so the name must stay.
    mute["children"].push_back(inactive(widget("Muted", {0, 0}, {1, 1}, {image({0.85, 0.25, 0.2, 0.6})})));
    return widget(
        "AR", {0, 0}, {1, 1}, {},
        {label("Title", "Colour a page, show it to the camera, then capture it", {0.1, 0.9}, {0.9, 1}, 22),
         std::move(buttons), std::move(saved),
         button("OpenGallery", "Gallery", {0.88, 0.15}, {0.99, 0.25}, {}),
         button("Back", "Back", {0.01, 0.88}, {0.09, 0.98}, {}), std::move(mute),
         button("Rotate", "Rotate", {0.88, 0.65}, {0.99, 0.75}, {})});
}

Json panels(const Json& def) {
    const int count = def.value("panelCount", 12);
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // Named by its number, which is how the menu finds the panel and its Close button.
        list.push_back(inactive(widget(n, {0.2, 0.2}, {0.8, 0.8}, {image({1, 1, 1, 0.92})},
                                       {label("Text", "", {0.05, 0.05}, {0.95, 0.95}, 18),
                                        button("Close", "Close", {0.85, 0.88}, {1, 1}, {})})));
    }
    return widget("Panels", {0, 0}, {1, 1}, {}, std::move(list));
}

Json galleryView() {
    // The entry sits beside Content and not in it, so the grid does not lay out the template
    // itself.
    Json entry = inactive(widget("Entry", {0, 0}, {0, 0}, {image({1, 1, 1, 1}), component("Button")}));
    Json list =
        // Opaque: the gallery holders share one place before the camera, so the open list hides
        // the models until an entry shows one of them.
        widget("List", {0, 0.12}, {1, 1}, {image({0.12, 0.16, 0.25, 1})},
               {widget("Content", {0.02, 0.02}, {0.98, 0.98},
                       {component("GridLayoutGroup", {{"cellSize", {160, 120}}, {"spacing", {8, 8}}})}),
                std::move(entry)});
    // The viewer and its buttons start hidden while the list and its buttons start shown, so the
    // gallery first opens on the list. BackToList returns to this same state.
    Json viewer = inactive(widget("Viewer", {0, 0}, {1, 1}, {}));
    Json listButtons = widget("ListButtons", {0, 0}, {1, 0.12}, {},
                              {button("Close", "Close", {0.01, 0.1}, {0.15, 0.9}, {}),
                               button("Delete", "Delete", {0.85, 0.1}, {0.99, 0.9}, {})});
    Json viewerButtons = inactive(widget("ViewerButtons", {0, 0}, {1, 0.12}, {},
                                         {button("BackToList", "Back", {0.01, 0.1}, {0.15, 0.9}, {})}));
    return inactive(
        widget("GalleryView", {0, 0}, {1, 1}, {},
               {std::move(list), std::move(viewer), std::move(listButtons), std::move(viewerButtons)}));
}

Json canvas(const Json& def) {
    const Json& canvasDef = member(def, "canvas", "definition");
    // At the default match of 0.5 the canvas keeps the area of 1280 by 720 whatever the screen's
    // shape: at 21:9 it is about 1466 by 628, the height the layout allows for.
    Json c =
        widget("Canvas", {0, 0}, {1, 1},
               {component("Canvas",
                          {{"referenceResolution", canvasDef.value("referenceResolution", Json({1280, 720}))},
                           {"matchWidthOrHeight", canvasDef.value("matchWidthOrHeight", 0.5)}})},
               {arInterface(), panels(def), galleryView()});
    // Replaces the anchored rectangle from widget() with a plain one for the root, which relies on
    // the rectangle being component 0.
    c["components"][0] = component("RectTransform");
    return c;
}

Json material(const Page& p) {
    return {{"shader", "dobelSided"}, {"textures", {{"_MainTex", p.picture}}}};
}

}  // namespace

Result<GeneratedScene> buildColorMeScene(const SceneInputs& in) {
    try {
        const std::vector<Page> pages = readPages(in);
        const Json& layout = member(in.definition, "pages", "definition");
        Json targets = Json::array();
        for (const Page& p : pages) targets.push_back(pageTarget(p, layout));
        Json arRig = rig("ARRig", member(in.definition, "arCamera", "definition"), true);
        // Child 0 of the rig has to be its camera, which carries the listener.
        arRig["children"][0]["components"].push_back(component("AudioListener"));
        // The click sound sits on a child, so the music is the one source on menuControl itself.
        Json music =
            object("menuControl", {component("AudioSource", {{"playOnAwake", true}, {"loop", true}})},
                   {object("Click", {component("AudioSource", {{"playOnAwake", false}})})});
        Json objects = Json::array(
            {std::move(arRig), rig("GalleryRig", member(in.definition, "galleryCamera", "definition"), false),
             captureComponent(pages.front()), object("Pages", {}, std::move(targets)),
             galleryModels(pages, in.definition), std::move(music), object("Main"), canvas(in.definition)});
        std::vector<ColorMePage> menuPages;
        for (const Page& p : pages) menuPages.push_back({p.name, p.material});
        // The menu step comes first because it adds the Stereo button that the stereo parts bind.
        // The layout comes last because it places objects the earlier steps add, such as Photo,
        // Notice and the language popup.
        wireColorMeMenu(objects, menuPages, in.definition);
        addColorMeStereoParts(objects);
        addColorMeLanguageParts(objects, in.contentIndex, in.definition, in.streamingAssets);
        addColorMeSounds(objects);
        addColorMeTouchParts(objects);
        layOutColorMeScene(objects);
        GeneratedScene out{{{"format", "brindle-scene"}, {"version", 1}, {"objects", std::move(objects)}},
                           {}};
        // Each file goes under the same path that the page's renderer and tracker name.
        for (const Page& p : pages) out.files.emplace_back(p.material, material(p).dump(1) + "\n");
        return out;
    } catch (const Failure& f) {
        return Error{f.what()};
    } catch (const Json::exception& e) {
        // Values of the wrong JSON type end here, such as a text given for the page spacing.
        return Error{std::string("malformed input: ") + e.what()};
    }
}

}  // namespace brindle::scene_gen
