// The "ColorMe" scene's layout table: a column of buttons down the left edge, the title along
// the top between the columns, the tools, the capture buttons and the gallery down the right edge,
// and the help panels, notices and the gallery's bars on opaque panels.
#include "scene_layout.hpp"

#include "scene_parts.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace brindle::scene_gen {

namespace {

constexpr float kMargin = 16;
constexpr float kButtonHeight = 72;
constexpr float kColumnWidth = 128;

constexpr float kPanelWidth = 600;
constexpr float kPanelHeight = 440;

// The help panel: its title beside Close, and under them its steps, one line each, top to
// bottom in the order the scene names them.
void layOutHelpPanel(Json& objects) {
    const std::string panel = "Canvas/Panels/0";
    const float inset = 24, besideClose = kPanelWidth - inset - kColumnWidth - 2 * kMargin;
    pin(objects, panel + "/Title", {0, 1}, {inset, -kMargin}, {besideClose, 64}, {0, 1});
    paint(objects, panel + "/Title", "Text", panelTextColour());
    std::vector<std::string> steps;
    for (const Json& child : parts::objectAt(objects, panel)["children"]) {
        const std::string name = child.at("name");
        if (name != "Text" && name != "Title" && name != "Close") steps.push_back(name);
    }
    const float top = kMargin + 64 + 8;
    const float stepHeight =
        (kPanelHeight - top - inset) / static_cast<float>(std::max<size_t>(steps.size(), 1));
    float y = -top;
    for (const std::string& step : steps) {
        pin(objects, panel + "/" + step, {0.5, 1}, {0, y}, {kPanelWidth - 2 * inset, stepHeight}, {0.5, 1});
        paint(objects, panel + "/" + step, "Text", panelTextColour());
        y -= stepHeight;
    }
}

}  // namespace

void layOutColorMeScene(Json& objects) {
    const Json topLeft = {0, 1}, right = {1, 0.5};

    float y = -kMargin;
    for (const char* name : {"Back", "Mute", "Language", "Photo", "Help", "GetCards", "Stereo"}) {
        pin(objects, std::string("Canvas/AR/") + name, topLeft, {kMargin, y}, {kColumnWidth, kButtonHeight});
        y -= kButtonHeight + 8;
    }
    const float beside = kColumnWidth + 2 * kMargin;
    span(objects, "Canvas/AR/Title", {0, 1}, {1, 1}, {beside, -(kMargin + kButtonHeight), beside, kMargin});
    // Over the camera's picture, which may be as light as the paper on the desk.
    backLabel(objects, "Canvas/AR/Title", {0.1, 0.1, 0.12, 1});

    // The tools' icon in the top-right corner, clear of Rotate on a 21:9 canvas (628 high); its
    // panel opens to the left of the column, under the title.
    pin(objects, "Canvas/AR/Tools", {1, 1}, {-kMargin, -12}, {kColumnWidth, 60});
    pin(objects, "Canvas/AR/Tools/Group0/Panel", {0, 0}, {-8, -24}, {240, 152}, {1, 1});
    pin(objects, "Canvas/AR/Rotate", right, {-kMargin, 200}, {kColumnWidth, kButtonHeight});
    pin(objects, "Canvas/AR/CaptureButtons", right, {-kMargin, 40}, {kColumnWidth, 176});
    pin(objects, "Canvas/AR/OpenGallery", right, {-kMargin, -140}, {kColumnWidth, kButtonHeight});
    pin(objects, "Canvas/AR/Saved", {0.5, 1}, {0, -(2 * kMargin + kButtonHeight)}, {400, 64});
    paint(objects, "Canvas/AR/Saved", "Image", {0.1, 0.45, 0.2, 1});

    for (Json& panel : parts::objectAt(objects, "Canvas/Panels")["children"]) {
        const std::string path = "Canvas/Panels/" + panel.at("name").get<std::string>();
        pin(objects, path, {0.5, 0.5}, {0, 0}, {kPanelWidth, kPanelHeight});
        paint(objects, path, "Image", panelColour());
        span(objects, path + "/Text", {0, 0}, {1, 1}, {24, 24, 24, 96});
        paint(objects, path + "/Text", "Text", panelTextColour());
        pin(objects, path + "/Close", {1, 1}, {-kMargin, -kMargin}, {kColumnWidth, 64});
    }
    layOutHelpPanel(objects);

    pin(objects, "Canvas/Notice", {0.5, 0.5}, {0, 0}, {520, 80});
    paint(objects, "Canvas/Notice", "Image", {0.1, 0.1, 0.12, 1});
    pin(objects, "Canvas/ExitHint", {0.5, 0}, {0, kMargin}, {560, 80});
    paint(objects, "Canvas/ExitHint", "Image", {0.1, 0.1, 0.12, 1});

    layOutLanguagePopup(objects);

    const std::string gallery = "Canvas/GalleryView/";
    setField(objects, gallery + "List/Content", "GridLayoutGroup", "shrinkToFit", true);
    pin(objects, gallery + "ListButtons/Close", {0, 0.5}, {kMargin, 0}, {160, 64});
    pin(objects, gallery + "ListButtons/Delete", {1, 0.5}, {-kMargin, 0}, {160, 64});
    pin(objects, gallery + "ViewerButtons/BackToList", {0, 0.5}, {kMargin, 0}, {160, 64});
}

}  // namespace brindle::scene_gen
