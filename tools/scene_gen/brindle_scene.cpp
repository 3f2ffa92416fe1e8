/*
 * Builds the whole "Brindle" scene as one JSON document from the content index, the scene
 * definition and the model files. buildBrindleScene() first reads the characters into a list, from
 * which the cards, the chooser buttons and MainControl's lists are made in the same order. The
 * base objects come next, then the feature parts that attach to them, and the layout last. Objects
 * refer to one another by '/'-separated path, so a name used in one function is often relied on in
 * another. Failures on the way are thrown and become an Error at the top.
 */
#include "brindle_scene.hpp"

#include "brindle_capture.hpp"
#include "brindle_languages.hpp"
#include "brindle_menu.hpp"
#include "brindle_showcase.hpp"
#include "brindle_story.hpp"
#include "brindle_touch.hpp"
#include "scene_sounds.hpp"
#include "scene_tools.hpp"
#include "stereo_parts.hpp"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "scene_json.hpp"
#include "scene_layout.hpp"
#include "scene_parts.hpp"

namespace brindle::scene_gen {

namespace {

// The number of cards, gallery slots, buttons and colours. content.json may list more characters
// than this, and the rest are ignored.
constexpr int kCharacterCount = 26;

// What the scene needs to know of one character. `index` ties its parts together: the place of its
// card, the name of its buttons, its voice file and its position in MainControl's lists.
struct Character {
    int index = 0;
    std::string key;
    std::string name;  // object name: the display name with '/' made safe
    std::string cardTarget;
    Json model;
    std::string portrait;  // the content build's picture of the model, beside its files
};

// The character object (spoken-name source) above the model's root (the Animation's object), the
// root scaled by `modelScale` (the model files' figures are about one unit tall).
Json characterModel(const Character& c, float modelScale) {
    const std::string where = "model of " + c.name;
    const Json material = {{"shader", "dobelSided"},
                           {"textures", {{"_MainTex", stringMember(c.model, "texture", where)}}}};
    Json root = parts::modelNode(member(c.model, "root", where), material, where);
    const std::string clip = stringMember(c.model, "animation", where);
    // A model that lists no clips gets a list holding just its main animation.
    const Json clips = c.model.value("clips", Json::array({clip}));
    Json animation = component("Animation", {{"clip", clip}, {"clips", clips}, {"playAutomatically", false}});
    // Components the model's root already has are kept, and the Animation goes after them.
    Json components = root.value("components", Json::array());
    components.push_back(std::move(animation));
    root["components"] = std::move(components);
    // Replaces any scale the root came with; at exactly 1 the root is left as it is.
    if (modelScale != 1.0f) root["scale"] = {modelScale, modelScale, modelScale};
    // The built-in English spoken name until a language pack replaces the clip.
    char clipPath[40];
    // The index is padded to two digits: character 7 gives "voices/english/name_07.ogg". With
    // indexes 0 to 25 that is 26 characters and the terminator, well within the 40 bytes.
    std::snprintf(clipPath, sizeof clipPath, "voices/english/name_%02d.ogg", c.index);
    return inactive(object(c.name, {component("AudioSource", {{"playOnAwake", false}, {"clip", clipPath}})},
                           Json::array({std::move(root)})));
}

// Reads the first kCharacterCount entries of the content index and the model file each one names.
// A missing member, a short list or a wrong order throws, with the entry's number in the message,
// so no partial list is returned.
std::vector<Character> readCharacters(const SceneInputs& in) {
    const Json& list = member(in.contentIndex, "characters", "content.json");
    if (!list.is_array() || list.size() < static_cast<size_t>(kCharacterCount))
        throw Failure("content.json: expected " + std::to_string(kCharacterCount) + " characters");
    std::vector<Character> out;
    for (int i = 0; i < kCharacterCount; ++i) {
        const Json& entry = list[static_cast<size_t>(i)];
        const std::string where = "content.json character " + std::to_string(i);
        // The stored index must equal the position in the list, because later code uses it both as
        // a number and as an offset into lists built in this order.
        if (member(entry, "index", where) != i) throw Failure(where + ": out of order");
        Character c;
        c.index = i;
        c.key = stringMember(entry, "key", where);
        // A '/' left in the name would be taken as a path separator in cardPath() and in the model
        // paths of mainControl().
        c.name = objectName(stringMember(entry, "name", where));
        // The tracker names each card picture "Card_" + the character's name in the content index.
        c.cardTarget = "Card_" + stringMember(entry, "name", where);
        const std::filesystem::path model = stringMember(entry, "model", where);
        c.model = readJson(in.streamingAssets / model);
        // Stays relative to the streaming assets, with forward slashes on every platform: a model
        // "a/b/model.json" gives "a/b/portrait.png".
        c.portrait = (model.parent_path() / "portrait.png").generic_string();
        out.push_back(std::move(c));
    }
    return out;
}

// Must match the object names that cards() gives: the parent "Cards" and "Card_" plus the object
// name.
std::string cardPath(const Character& c) {
    return "Cards/Card_" + c.name;
}

// Builds one image target per character, with three children in a fixed order: Upright, which
// holds the model, Turned, an empty holder with a pose of its own, and the shadow. The definition
// must have "cards" and its "shadow" with a mesh; spacing, scales and rotations fall back to
// defaults.
Json cards(const std::vector<Character>& characters, const Json& def) {
    const Json& layout = member(def, "cards", "definition");
    const float spacing = layout.value("spacing", 1.5f);
    const float holderScale = layout.value("holderScale", 1.0f);
    Json children = Json::array();
    const float modelScale = layout.value("modelScale", 1.0f);
    const Json& shadow = member(layout, "shadow", "definition cards");
    for (const Character& c : characters) {
        // mainControl() finds the model as "Upright/" plus the character's name under the card, so
        // this name is part of that path.
        Json upright = object("Upright", Json::array(), Json::array({characterModel(c, modelScale)}));
        upright["rotation"] = layout.value("uprightRotation", Json({0, 0, 0}));
        upright["scale"] = {holderScale, holderScale, holderScale};
        Json turned = object("Turned");
        turned["position"] = layout.value("turnedPosition", Json({0, 0, 0}));
        turned["rotation"] = layout.value("turnedRotation", Json({0, 0, 0}));
        turned["scale"] = {holderScale, holderScale, holderScale};
        // Child 2: the contact shadow on the card under the standing character's feet, shown
        // and hidden with the card's other renderers.
        Json contactShadow = object(
            "Shadow",
            {component("MeshFilter", {{"mesh", member(shadow, "mesh", "definition shadow")}}),
             component("MeshRenderer",
                       {{"materials",
                         Json::array(
                             {{{"shader", "AR/ContactShadow"},
                               {"colors", {{"_Color", shadow.value("color", Json({0, 0, 0, 0.55}))}}}}})}})});
        contactShadow["position"] = shadow.value("position", Json({0, 0, 0}));
        // Shares the upright holder's rotation so the two stay aligned when the definition changes
        // it, but takes its position and scale from the shadow's own settings.
        contactShadow["rotation"] = layout.value("uprightRotation", Json({0, 0, 0}));
        contactShadow["scale"] = shadow.value("scale", Json({1, 1, 1}));
        // The object name and the target name can differ: for a character "A/B" the object carries
        // the name made safe, while targetName keeps "Card_A/B" to match the tracker.
        Json target = object("Card_" + c.name,
                             {component("ImageTargetBehaviour", {{"targetName", c.cardTarget}}),
                              component("ImageTracker", {{"positionObj", c.index}, {"logo", "Canvas/logo"}}),
                              component("CardPresentation")},
                             {std::move(upright), std::move(turned), std::move(contactShadow)});
        // Rows of 13, centred on x = 0. With spacing 1.5, card 0 is at x = (0 - 6) * 1.5 = -9,
        // card 12 at x = 9, and card 13 starts the second row at x = -9, z = 1.5.
        target["position"] = {(static_cast<float>(c.index % 13) - 6.0f) * spacing, 0,
                              static_cast<float>(c.index / 13) * spacing};
        children.push_back(std::move(target));
    }
    return object("Cards", Json::array(), std::move(children));
}

// Makes empty slots in a grid, one per character index, for the library's line-up. `columns` must
// not be zero, since it divides the index.
Json gallery(const Json& def) {
    const Json& layout = member(def, "library", "definition");
    const Json origin = layout.value("origin", Json({0, 0, 0}));
    const int columns = layout.value("columns", 13);
    const Json spacing = layout.value("spacing", Json({1.0, 1.5}));
    // Undoes the cards' model scale, so the figures stand in the library at their files' size.
    const float slotScale = layout.value("slotScale", 1.0f);
    Json slots = Json::array();
    for (int i = 0; i < kCharacterCount; ++i) {
        Json s = object("Slot" + std::to_string(i));
        s["scale"] = {slotScale, slotScale, slotScale};
        // The origin is the place of slot 0, not the middle of the grid. With 13 columns and
        // spacing {1, 1.5}, slot 14 is one step right and one row up, at origin + (1, 1.5); z is
        // the same for the whole grid.
        s["position"] = {origin[0].get<float>() + static_cast<float>(i % columns) * spacing[0].get<float>(),
                         origin[1].get<float>() + static_cast<float>(i / columns) * spacing[1].get<float>(),
                         origin[2].get<float>()};
        slots.push_back(std::move(s));
    }
    return object("Gallery", Json::array(), std::move(slots));
}

// Builds the chooser for either view. In the AR view a button shows the library, hides the AR
// panel and the instructions, and then passes the character's index to MainControl; in the library
// it passes its own path to menuInfo.
Json characterButtons(const std::vector<Character>& characters, const Json& def, bool library) {
    Json buttons = Json::array();
    for (const Character& c : characters) {
        const std::string n = std::to_string(c.index);
        Json onClick =
            library ? Json::array({call("Canvas/Library", "menuInfo", "PilCharOnLibrary",
                                        {{"object", "Canvas/Library/Characters/" + n}})})
                    : Json::array({call("Canvas/Library", "Transform", "SetActive", true),
                                   call("Canvas/ARPanel", "Transform", "SetActive", false),
                                   // The first hint is for the AR view: the library has room only
                                   // for its own panels.
                                   call("Canvas/Instructions", "Transform", "SetActive", false),
                                   call("MainControl", "MainControl", "ActiveInteractiveMenu", c.index)});
        // The button is named by its index, which the library's path above depends on. Its
        // rectangle is left at zero because the grid places and sizes its cells.
        buttons.push_back(pictureButton(button(n, c.name, {0, 0}, {0, 0}, std::move(onClick)), c.portrait));
    }
    const Json cell = def.value("chooserCell", Json({96, 40}));
    return widget("Characters", {0, 0}, {1, 0.2}, {component("GridLayoutGroup", {{"cellSize", cell}})},
                  std::move(buttons));
}

// Builds the Canvas with the logo, the VR button and the AR, library and information panels. The
// AR panel starts visible and the library hidden; the AR chooser and the library's Back button
// swap them. The feature parts added later look these objects up by path.
Json canvas(const std::vector<Character>& characters, const Json& def) {
    const Json& canvasDef = member(def, "canvas", "definition");
    Json colours = Json::array();
    const Json& palette = member(def, "listColours", "definition");
    // The palette repeats when it is shorter than the character list, in the same way as MenuAR's
    // colours in addMenuParts(), so a character has one colour in both.
    for (int i = 0; i < kCharacterCount; ++i)
        colours.push_back(palette[static_cast<size_t>(i) % palette.size()]);
    Json fonts = member(def, "fonts", "definition");
    Json style = def.value("descriptionStyle", Json::object());
    // The first font of the definition wins over any font named in "descriptionStyle".
    style["font"] = fonts[0];

    // The Brindle mark the content build draws (the application icon), beside the name.
    Json mark = widget("Mark", {0.04, 0.1}, {0.3, 0.9},
                       {component("Image", {{"sprite", "brand/icons/brindle-128.png"},
                                            {"preserveAspect", true},
                                            {"raycastTarget", false}})});
    Json logo = widget("logo", {0.85, 0.88}, {0.99, 0.98}, {image({1, 0.8, 0.25, 0.9})},
                       {mark, label("Title", "Brindle", {0.3, 0}, {1, 1}, 28)});
    Json arvr =
        widget("ARVR", {0.01, 0.88}, {0.09, 0.98}, {image({0.55, 0.8, 0.95, 0.9}), component("Button")},
               {label("Label", "VR", {0, 0}, {1, 1}, 24)});
    Json arPanel = widget("ARPanel", {0, 0}, {1, 1}, Json::array(),
                          {characterButtons(characters, def, false),
                           button("Rotate", "Rotate", {0.9, 0.4}, {1, 0.5},
                                  {call("MainControl", "MainControl", "rotate90degree")})});
    // Starts hidden; MainControl holds its path as AudioBtnDescription, and the mark inside it is
    // the "child" of the AudioDesc on Narration.
    Json narration = inactive(button("NarrationButton", "Narration", {0.9, 0.6}, {1, 0.7},
                                     {call("Narration", "AudioDesc", "SoundDescMute")}));
    narration["children"].push_back(
        inactive(widget("Muted", {0, 0}, {1, 1}, {image({0.85, 0.25, 0.2, 0.6})})));
    // The name label starts empty. addLanguageParts() gives its path to the language manager, so
    // Bar and Name must keep their names.
    Json listbar = inactive(widget(
        "listbar", {0, 0}, {1, 1}, Json::array(),
        {widget("Bar", {0, 0}, {1, 1}, {image({1, 1, 1, 0.85})}, {label("Name", "", {0, 0}, {1, 1}, 18)})}));
    Json footer = widget("Footer", {0, 0.2}, {1, 0.3}, {image({0, 0, 0, 0.3})});
    Json library = inactive(widget(
        "Library", {0, 0}, {1, 1},
        {component("menuInfo",
                   {{"MC", "MainControl"},
                    {"colorCon", colours},
                    {"object3DParent", "Gallery"},
                    {"deskripsiStyle", style},
                    {"listbarObj", "Canvas/Library/listbar"},
                    {"FootbarObj", "Canvas/Library/Footer"},
                    {"panelUI", "Canvas/InfoPanel"},
                    {"encyclopediaBaseAddress", member(def, "encyclopediaBaseAddress", "definition")}})},
        {characterButtons(characters, def, true),
         button("Back", "Back", {0, 0.9}, {0.1, 1},
                {call("Canvas/Library", "menuInfo", "backHome"),
                 call("Canvas/Library", "Transform", "SetActive", false),
                 call("Canvas/ARPanel", "Transform", "SetActive", true)}),
         button("Encyclopedia", "Read more", {0.9, 0.8}, {1, 0.9},
                {call("Canvas/Library", "menuInfo", "shareInfo")}),
         button("FooterButton", "More", {0.9, 0.2}, {1, 0.3},
                {call("Canvas/Library", "menuInfo", "OpenFooterBar")}),
         std::move(narration), std::move(listbar), std::move(footer)}));
    // These rectangles and the description's font size are first values: layOutBrindleScene() sets
    // them again, so a change of place or of that size belongs there. The labels start empty.
    Json body = widget(
        "Body", {0.6, 0.3}, {1, 0.85}, {image({1, 1, 1, 0.9})},
        {label("Title", "", {0, 0.85}, {1, 1}, 28),
         widget("Description", {0, 0.2}, {1, 0.85}, Json::array(), {label("Text", "", {0, 0}, {1, 1}, 14)}),
         label("Heading", "", {0, 0.1}, {1, 0.2}, 16), label("Footnote", "", {0, 0}, {1, 0.1}, 12)});
    Json infoPanel = inactive(widget("InfoPanel", {0, 0}, {1, 1}, Json::array(), {std::move(body)}));
    Json c = widget(
        "Canvas", {0, 0}, {1, 1},
        {component("Canvas",
                   {{"referenceResolution", canvasDef.value("referenceResolution", Json({1280, 720}))},
                    {"matchWidthOrHeight", canvasDef.value("matchWidthOrHeight", 0.5)}})},
        {std::move(logo), std::move(arvr), std::move(arPanel), std::move(library), std::move(infoPanel)});
    // Replaces the first component with a RectTransform that has no fields. This relies on
    // widget() putting its rectangle ahead of the components passed to it; otherwise the Canvas
    // component would be lost.
    c["components"][0] = component("RectTransform");
    return c;
}

// Builds the central object. Its lists of models, markers, information objects and names run in
// parallel: entry i in each belongs to character i, so they must be filled together and in the
// same order.
Json mainControl(const std::vector<Character>& characters) {
    Json models = Json::array(), markers = Json::array(), info = Json::array(), names = Json::array();
    for (const Character& c : characters) {
        models.push_back(cardPath(c) + "/Upright/" + c.name);
        markers.push_back(cardPath(c));
        // Names the object that buildBrindleScene() creates under Info3D for the same key.
        info.push_back("Info3D/" + c.key);
        names.push_back(c.name);
    }
    return object("MainControl",
                  {component("MainControl", {{"audioListener", "MainControl"},
                                             {"ADesc", "Narration"},
                                             {"myCamera", {"LibraryRig", "ARRig"}},
                                             {"info3D", std::move(info)},
                                             {"arpanel", "Canvas/ARPanel"},
                                             {"AudioBtnDescription", "Canvas/Library/NarrationButton"},
                                             {"object3dList", std::move(models)},
                                             {"MarkerList", std::move(markers)},
                                             {"galeryParentList", "Gallery"},
                                             {"occupationList", std::move(names)},
                                             {"clicks", "MainControl"}}),
                   component("AudioSource", {{"playOnAwake", false}}), component("AudioListener")});
}

}  // namespace

// Runs the build in order and turns its failures into an Error, so a caller gets either a complete
// scene or a message.
Result<nlohmann::json> buildBrindleScene(const SceneInputs& in) {
    try {
        const std::vector<Character> characters = readCharacters(in);
        Json info = Json::array();
        // Empty, hidden objects, one per character and named by its key, so that MainControl's
        // "Info3D/" paths lead somewhere.
        for (const Character& c : characters) info.push_back(inactive(object(c.key)));
        // "AC" starts as 26 nulls, which keeps one place per character although no clip is set
        // yet.
        Json narration = object(
            "Narration", {component("AudioSource", {{"playOnAwake", false}}),
                          component("AudioDesc", {{"AS", "Narration"},
                                                  {"AC", Json(std::vector<std::nullptr_t>(kCharacterCount))},
                                                  {"child", "Canvas/Library/NarrationButton/Muted"}})});
        Json objects = Json::array(
            {mainControl(characters), std::move(narration),
             rig("LibraryRig", member(in.definition, "libraryCamera", "definition"), false),
             rig("ARRig", member(in.definition, "arCamera", "definition"), true),
             cards(characters, in.definition), gallery(in.definition),
             object("Info3D", Json::array(), std::move(info)), canvas(characters, in.definition)});
        // The parts look up objects by path and change them in place, so the base objects above
        // must be there already. Order matters among the parts too: addMenuParts() creates
        // menuControl, which addBrindleCaptureParts() then extends.
        addLanguageParts(objects, in.contentIndex, in.definition, in.streamingAssets);
        addMenuParts(objects, in.definition, in.streamingAssets);
        addBrindleCaptureParts(objects, in.streamingAssets);
        addBrindleStereoParts(objects);
        addBrindleSounds(objects);
        addBrindleStoryParts(objects, in.contentIndex, in.streamingAssets);
        addBrindleTouchParts(objects);
        addBrindleTools(objects, in.streamingAssets);
        addShowcaseParts(objects, in.contentIndex, in.definition, in.streamingAssets);
        // Runs last because it places objects the calls above add, such as Canvas/SideBar and
        // Canvas/ARPanel/Video, and brings the Gate in front of the rest of the Canvas.
        layOutBrindleScene(objects);
        return Json{{"format", "brindle-scene"}, {"version", 1}, {"objects", std::move(objects)}};
    } catch (const std::runtime_error& f) {
        return Error{f.what()};
    } catch (const Json::exception& e) {
        // The JSON library's exceptions do not derive from std::runtime_error, so a wrong type or
        // a missing key found by at() needs this handler of its own.
        return Error{std::string("malformed input: ") + e.what()};
    }
}

}  // namespace brindle::scene_gen
