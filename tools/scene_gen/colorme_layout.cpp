// The "ColorMe" scene's layout table: a column of buttons down the left edge, the title along
// the top between the columns, the capture buttons and the gallery down the right edge, and the
// help panels, notices and the gallery's bars on opaque panels.
#include "scene_layout.hpp"

#include "scene_parts.hpp"

namespace brindle::scene_gen {

namespace {

constexpr float kMargin = 16;
constexpr float kButtonHeight = 72;
constexpr float kColumnWidth = 128;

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

    pin(objects, "Canvas/AR/Rotate", right, {-kMargin, 200}, {kColumnWidth, kButtonHeight});
    pin(objects, "Canvas/AR/CaptureButtons", right, {-kMargin, 40}, {kColumnWidth, 176});
    pin(objects, "Canvas/AR/OpenGallery", right, {-kMargin, -140}, {kColumnWidth, kButtonHeight});
    pin(objects, "Canvas/AR/Saved", {0.5, 1}, {0, -(2 * kMargin + kButtonHeight)}, {400, 64});
    paint(objects, "Canvas/AR/Saved", "Image", {0.1, 0.45, 0.2, 1});

    for (Json& panel : parts::objectAt(objects, "Canvas/Panels")["children"]) {
        const std::string path = "Canvas/Panels/" + panel.at("name").get<std::string>();
        pin(objects, path, {0.5, 0.5}, {0, 0}, {600, 440});
        paint(objects, path, "Image", panelColour());
        span(objects, path + "/Text", {0, 0}, {1, 1}, {24, 24, 24, 96});
        paint(objects, path + "/Text", "Text", panelTextColour());
        pin(objects, path + "/Close", {1, 1}, {-kMargin, -kMargin}, {kColumnWidth, 64});
    }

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
