// The "Brindle" scene's layout table: a bar of buttons along the top (the side-bar switch, VR,
// the library's Back, the logo at the right), the side bar under its switch, the AR panel's and
// the library's buttons down the right edge, the character chooser along the bottom (its cells
// shrink to fit, from two rows in landscape to four in portrait), and the information panel and
// the instructions in the middle, all on opaque panels.
#include "scene_layout.hpp"

#include "scene_parts.hpp"

namespace brindle::scene_gen {

namespace {

constexpr float kMargin = 16;
constexpr float kBarHeight = 72;
// The side bar is always open down the left: what sits in the middle starts to its right.
constexpr float kBesideSideBar = 232;
// The chooser's share of the screen's height, from the bottom.
constexpr float kChooserTop = 0.34f;
// How far down the screen (a share of its height) the library's line-up of characters starts.
constexpr float kLineUpTop = 0.35f;
// The description of the chosen character: a size a child reads from the screen's distance.
constexpr int kDescriptionSize = 20;

void layOutChooser(Json& objects, const std::string& path) {
    span(objects, path, {0, 0}, {1, kChooserTop}, {8, 8, 8, 8});
    setField(objects, path, "GridLayoutGroup", "spacing", {8, 8});
    setField(objects, path, "GridLayoutGroup", "childAlignment", "UpperCenter");
    setField(objects, path, "GridLayoutGroup", "shrinkToFit", true);
    // On a 4:3 screen the cells are at their smallest: the longest names need a size less.
    for (const Json& cell : parts::objectAt(objects, path)["children"])
        setField(objects, path + "/" + cell.at("name").get<std::string>() + "/Label", "Text",
                 "resizeTextMinSize", 10);
}

}  // namespace

void layOutBrindleScene(Json& objects) {
    const Json topLeft = {0, 1}, topRight = {1, 1};
    const Json buttonColour = buttonImage()["fields"]["color"];

    // The top bar.
    pin(objects, "Canvas/Menu", topLeft, {kMargin, -kMargin}, {88, kBarHeight});
    paint(objects, "Canvas/Menu", "Image", buttonColour);
    pin(objects, "Canvas/ARVR", topLeft, {112, -kMargin}, {88, kBarHeight});
    paint(objects, "Canvas/ARVR", "Image", buttonColour);
    pin(objects, "Canvas/Library/Back", topLeft, {208, -kMargin}, {200, kBarHeight});
    // The AR view's own buttons take the library's Back place in the bar: three fit beside VR on
    // the narrowest portrait canvas.
    pin(objects, "Canvas/ARPanel/Photo", topLeft, {208, -kMargin}, {88, kBarHeight});
    pin(objects, "Canvas/ARPanel/Video", topLeft, {304, -kMargin}, {88, kBarHeight});
    pin(objects, "Canvas/ARPanel/Stories", topLeft, {400, -kMargin}, {88, kBarHeight});
    pin(objects, "Canvas/logo", topRight, {-kMargin, -kMargin}, {200, kBarHeight});
    paint(objects, "Canvas/logo", "Image", {0.2, 0.15, 0.45, 1});

    // The side bar under its switch; its four buttons share it.
    pin(objects, "Canvas/SideBar", topLeft, {kMargin, -(kBarHeight + 2 * kMargin)}, {200, 312});
    paint(objects, "Canvas/SideBar", "Image", panelColour());

    // Down the right edge: the AR panel's buttons just above the chooser, the library's under
    // the logo.
    const Json aboveChooser = {1, kChooserTop};
    pin(objects, "Canvas/ARPanel/Language", aboveChooser, {-kMargin, 2 * kMargin + kBarHeight},
        {160, kBarHeight}, {1, 0});
    pin(objects, "Canvas/ARPanel/Rotate", aboveChooser, {-kMargin, kMargin}, {160, kBarHeight}, {1, 0});
    // The tools under the logo, clear of Language above the chooser on a 21:9 canvas (628 high).
    pin(objects, "Canvas/ARPanel/Tools", topRight, {-kMargin, -104}, {88, 120});
    pin(objects, "Canvas/Library/Encyclopedia", topRight, {-kMargin, -104}, {200, 64});
    pin(objects, "Canvas/Library/FooterButton", topRight, {-kMargin, -176}, {200, 64});
    pin(objects, "Canvas/Library/NarrationButton", topRight, {-kMargin, -248}, {200, 64});

    // The choosers, the line above the library's, and the chosen character's mark: a bar in its
    // colour under its button, which keeps the name readable.
    layOutChooser(objects, "Canvas/ARPanel/Characters");
    layOutChooser(objects, "Canvas/Library/Characters");
    span(objects, "Canvas/Library/Footer", {0, kChooserTop}, {1, kChooserTop}, {0, -2, 0, -2});
    span(objects, "Canvas/Library/listbar/Bar", {0, 0}, {1, 0}, {0, -7, 0, -3});

    // The information panel, under the top bar between the side bar and the library's buttons,
    // and above the line-up of characters (whose top row starts about that far down the screen
    // in landscape and portrait alike), so that the chosen one is seen whole: wide and low in
    // landscape, narrow and tall in portrait. Its title on top, the description under it, the
    // heading and the footnote side by side along its foot.
    const std::string body = "Canvas/InfoPanel/Body/";
    span(objects, "Canvas/InfoPanel/Body", {0, 1 - kLineUpTop}, {1, 1},
         {kBesideSideBar, 0, kBesideSideBar, kBarHeight + 2 * kMargin});
    paint(objects, "Canvas/InfoPanel/Body", "Image", panelColour());
    span(objects, body + "Title", {0, 1}, {1, 1}, {12, -40, 12, 4});
    span(objects, body + "Description", {0, 0}, {1, 1}, {12, 28, 12, 44});
    span(objects, body + "Heading", {0, 0}, {0.5, 0}, {12, 4, 4, -24});
    span(objects, body + "Footnote", {0.5, 0}, {1, 0}, {4, 4, 12, -24});
    setField(objects, body + "Description/Text", "Text", "fontSize", kDescriptionSize);
    for (const char* label : {"Title", "Description/Text", "Heading", "Footnote"})
        paint(objects, body + label, "Text", panelTextColour());

    // Beside the side bar, narrow enough for the narrowest portrait canvas (628 units at 9:21).
    pin(objects, "Canvas/Instructions", topLeft, {kBesideSideBar, -(kBarHeight + 2 * kMargin)}, {380, 300});
    paint(objects, "Canvas/Instructions", "Image", panelColour());
    paint(objects, "Canvas/Instructions/Text", "Text", panelTextColour());

    pin(objects, "Canvas/ExitHint", {0.5, 0}, {0, kMargin}, {560, 80});
    paint(objects, "Canvas/ExitHint", "Image", {0.1, 0.1, 0.12, 1});

    // The showcase card's carousel, while that card is in view: its title in the logo's place
    // (the logo is hidden meanwhile), its arrows at the sides of the picture between the side bar
    // and the right column, its link just above the chooser, clear of the instructions.
    pin(objects, "Canvas/Showcase/Title", topRight, {-kMargin, -kMargin}, {200, kBarHeight});
    const Json aboveChooserLeft = {0, kChooserTop};
    pin(objects, "Canvas/Showcase/Prev", aboveChooserLeft, {kBesideSideBar, kMargin}, {72, 120}, {0, 0});
    pin(objects, "Canvas/Showcase/Next", aboveChooser, {-(kMargin + 160 + 8 + 8), kMargin}, {72, 120},
        {1, 0});
    const Json chooserMiddle = {0.5, kChooserTop};
    pin(objects, "Canvas/Showcase/Link", chooserMiddle, {80, kMargin}, {96, 96}, {0.5, 0});
    pin(objects, "Canvas/Showcase/TapHint", chooserMiddle, {160, kMargin}, {48, 48}, {0.5, 0});
    pin(objects, "Canvas/Gate", {0.5, 0.5}, {0, 0}, {600, 400});
    paint(objects, "Canvas/Gate", "Image", panelColour());
    paint(objects, "Canvas/Gate/Title", "Text", panelTextColour());
    paint(objects, "Canvas/Gate/Question", "Text", panelTextColour());
    bringToFront(objects, "Canvas/Gate");

    layOutLanguagePopup(objects);
}

}  // namespace brindle::scene_gen
