/*
 * Gives the scene its showcase by appending a target, an inactive holder of model templates and
 * the gate object to the scene's top-level list, and hanging two inactive panels under Canvas. One
 * pass over the content index's showcase objects fills parallel arrays of template paths, title
 * pictures and link pictures, so an index means the same carousel object in each of them. The
 * parts refer to one another by path strings, so renaming an object means changing the paths that
 * name it. Canvas must already be in the list.
 */
#include "brindle_showcase.hpp"

#include <utility>

#include "scene_parts.hpp"

namespace brindle::scene_gen {

using namespace parts;

namespace {

const std::string kPanel = "Canvas/Showcase";
const std::string kGate = "Canvas/Gate";

// Reads the character's model file from the assets folder and nests its hierarchy under a root
// that carries the link. The texture named in that model file becomes the material's main texture,
// and the root's name has been through objectName, so it can differ from the character's raw name.
Json carouselTemplate(const Json& character, const std::string& link, const std::filesystem::path& assets) {
    const std::string name = objectName(stringMember(character, "name", "content.json character"));
    const std::string where = "model of " + name;
    const Json model = readJson(assets / stringMember(character, "model", where));
    const Json material = {{"shader", "dobelSided"},
                           {"textures", {{"_MainTex", stringMember(model, "texture", where)}}}};
    return object(name, {component("objectLink", {{"linkStore", link}})},
                  {modelNode(member(model, "root", where), material, where)});
}

// The nesting keeps transforms apart: the cards' upright turn and scale sit on Stage, while the
// tracker's panel turns and zooms Edit below it, so neither overwrites the other.
Json showcaseTarget(const Json& cards) {
    // A missing factor counts as 1. With holderScale 2 and modelScale 0.5 the stage gets 1, and
    // with both missing it also gets 1.
    const float holder = cards.value("holderScale", 1.0f) * cards.value("modelScale", 1.0f);
    Json stage = object("Stage", {}, {object("Edit", {}, {object("Parent")})});
    stage["rotation"] = cards.value("uprightRotation", Json({0, 0, 0}));
    stage["scale"] = {holder, holder, holder};
    Json target = object(
        "ShowCase",
        {component("ImageTargetBehaviour", {{"targetName", "ShowCase"}}),
         component("AudioSource", {{"playOnAwake", false}}),
         component("ImageTrackerShowcase", {{"Panel", kPanel}, {"AS", "ShowCase"}, {"logo", "Canvas/logo"}})},
        {std::move(stage)});
    return target;
}

// Here templates holds the path strings of the templates, not the template objects. It must run
// parallel to titles and links, because the module receives the three as separate lists.
Json showcasePanel(const Json& templates, const Json& titles, const Json& links) {
    auto carousel = [](const char* method) { return Json::array({call(kPanel, "ShowcaseModule", method)}); };
    Json tapFlags = Json::array();
    // Yields one flag per template with just the first set, so three templates give true, false,
    // false.
    for (size_t i = 0; i < templates.size(); ++i) tapFlags.push_back(i == 0);
    return inactive(
        widget("Showcase", {0, 0}, {1, 1},
               {component("ShowcaseModule", {{"ObjectCreate", templates},
                                             {"istapavailables", std::move(tapFlags)},
                                             {"buttonImage", links},
                                             {"titleImage", titles},
                                             {"ParentObject", "ShowCase/Stage/Edit/Parent"},
                                             {"objEdit", "ShowCase/Stage/Edit"},
                                             {"axis", "y"},
                                             {"minsize", 0.5},
                                             {"maxsize", 2.5},
                                             {"UITap", kPanel + "/TapHint"},
                                             {"btnLink", kPanel + "/Link"},
                                             {"titleHeader", kPanel + "/Title"}})},
               {widget("Title", {0.3, 0.86}, {0.7, 0.98}, {component("Image", {{"preserveAspect", true}})}),
                widget("Link", {0.68, 0.22}, {0.76, 0.36},
                       {component("Image", {{"preserveAspect", true}}),
                        component("Button", {{"onClick", carousel("OpenLink")}})}),
                button("Prev", "<", {0.14, 0.45}, {0.2, 0.65}, carousel("PrevObject")),
                button("Next", ">", {0.72, 0.45}, {0.78, 0.65}, carousel("NextObject")),
                inactive(widget("TapHint", {0.3, 0.2}, {0.34, 0.27},
                                {image({1, 1, 1, 0.7}), component("OnActive")}))}));
}

// The gate's panel (for the canvas) and the object carrying the gate, which stays active so the
// gate is there before its panel is first shown.
std::pair<Json, Json> gateParts(const InterfaceTexts& ui) {
    // The question starts with empty text and no key, unlike the title and Cancel, because the
    // gate component is handed its path and the sum is not fixed when the scene is built.
    JsonList children{keyedLabel("Title", "gate_title", ui["gate_title"], {0.05, 0.7}, {0.95, 0.95}, 22),
                      label("Question", "", {0.05, 0.5}, {0.95, 0.7}, 32)};
    Json answers = Json::array();
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Answer" + std::to_string(i);
        // Three columns 0.28 wide with gaps of 0.03: the left edges are 0.05, 0.36 and 0.67, and
        // the last one ends at 0.95, mirroring the left margin.
        const double left = 0.05 + 0.31 * i;
        children.push_back(button(name, "", {left, 0.25}, {left + 0.28, 0.45},
                                  {call("LinkGate", "ParentalGate", "Answer", i)}));
        // Entry i is the label of the button that calls Answer with i, so the order of this list
        // and the numbers passed by the buttons must stay in step.
        answers.push_back(kGate + "/" + name + "/Label");
    }
    children.push_back(keyedButton("Cancel", "exit_cancel", ui["exit_cancel"], {0.3, 0.03}, {0.7, 0.2},
                                   Json::array({call("LinkGate", "ParentalGate", "Cancel")})));
    return {
        inactive(widget("Gate", {0.25, 0.25}, {0.75, 0.75}, {image({1, 1, 1, 0.97})}, std::move(children))),
        object("LinkGate", {component("ParentalGate", {{"panel", kGate},
                                                       {"question", kGate + "/Question"},
                                                       {"answers", std::move(answers)}})})};
}

}  // namespace

// Throughout the loop objects stays untouched, so bad showcase data is reported before this
// function has appended anything.
void addShowcaseParts(Json& objects, const Json& contentIndex, const Json& definition,
                      const std::filesystem::path& streamingAssets) {
    const Json& showcase = member(contentIndex, "showcase", "content.json");
    const Json& characters = member(contentIndex, "characters", "content.json");
    const std::string base = stringMember(definition, "encyclopediaBaseAddress", "definition");
    Json templates = Json::array(), titles = Json::array(), links = Json::array(), paths = Json::array();
    for (const Json& entry : member(showcase, "objects", "content.json showcase")) {
        // The entry names its character by zero-based index into the characters array; at() throws
        // when the index is past the end.
        const Json& character = characters.at(member(entry, "character", "showcase object").get<size_t>());
        std::string article = stringMember(character, "name", "content.json character");
        // The link uses the raw name with spaces turned into underscores, so "Red Fox" gives the
        // base address followed by "Red_Fox". Other characters are left as they are.
        for (char& ch : article)
            if (ch == ' ') ch = '_';
        Json t = carouselTemplate(character, base + article, streamingAssets);
        // The path has to be built before t is moved into templates, since a moved-from value no
        // longer has its name. Its prefix must equal the name of the holder object appended below.
        paths.push_back("ShowcaseTemplates/" + t["name"].get<std::string>());
        templates.push_back(std::move(t));
        titles.push_back(stringMember(entry, "title", "showcase object"));
        links.push_back(stringMember(entry, "link_picture", "showcase object"));
    }
    if (templates.size() < 3) fail("content.json: the showcase needs at least three objects");
    objects.push_back(showcaseTarget(member(definition, "cards", "definition")));
    objects.push_back(
        inactive(object("ShowcaseTemplates", {}, std::vector<Json>(templates.begin(), templates.end()))));
    const InterfaceTexts ui(streamingAssets / "Resources/InfoData/brindle_english_ui.json");
    // This reference points into objects, and a later push_back may reallocate the array. The
    // target and templates are therefore appended before it is taken, and the gate object after
    // its last use.
    Json& canvas = objectAt(objects, "Canvas");
    addChild(canvas, showcasePanel(paths, titles, links));
    auto [panel, gate] = gateParts(ui);
    addChild(canvas, std::move(panel));
    objects.push_back(std::move(gate));
}

}  // namespace brindle::scene_gen
