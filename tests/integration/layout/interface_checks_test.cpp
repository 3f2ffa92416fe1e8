// The layout check's own faults: small scenes drawn by the player, each with one kind of fault
// (or the arrangement that looks like one and is not), and what interfaceProblems() says.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "interface_checks.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_rect_transform.hpp"
#include "platform/ui_text.hpp"
#include "player_test_support.hpp"

namespace brindle::player::testing {
namespace {

// The colours pair up for contrast: kWhite on kDarkButton comes to about 8.5 and kInk on kWhite to
// about 17. Both are well over the 4.5 a label needs, so a case built from these pairs fails only
// for the fault it is about.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.1f, 0.1f, 0.2f, 1};
constexpr Color kDarkButton{0.11f, 0.3f, 0.55f, 1};

// The camera clears to opaque black, so a label with no graphic under it is measured against a
// known colour. The constant pixel size keeps the numbers given to addRect() equal to pixels of
// the frame.
GameObject& addCanvas(Scene& scene) {
    GameObject& camera = scene.createObject("Camera");
    camera.addComponent<Camera>().setClearFlags(CameraClearFlags::SolidColor);
    camera.getComponent<Camera>()->setBackgroundColor({0, 0, 0, 1});
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<ui::RectTransform>();
    canvas.addComponent<ui::Canvas>().setScaleMode(ui::CanvasScaleMode::ConstantPixelSize);
    return canvas;
}

// A child rectangle at pixels [x, x + w) x [y, y + h) from the bottom-left of the screen, or
// filling its parent.
GameObject& addRect(Scene& scene, GameObject& parent, const char* name, std::optional<Rect> pixels) {
    GameObject& object = scene.createObject(name, &parent.transform());
    auto& rect = object.addComponent<ui::RectTransform>();
    // Anchors on opposite corners with no size delta make the rectangle follow its parent's edges
    // exactly.
    if (!pixels) {
        rect.setAnchorMin({0, 0});
        rect.setAnchorMax({1, 1});
        rect.setSizeDelta({0, 0});
        return object;
    }
    // With both anchors and the pivot in the bottom-left corner, the anchored position is the
    // rectangle's own corner and the size delta its full size. Positions count from the parent's
    // corner, so a nested rectangle is at screen pixels only where its parent starts at (0, 0), as
    // the panels holding a button do.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition({pixels->x, pixels->y});
    rect.setSizeDelta({pixels->width, pixels->height});
    return object;
}

GameObject& addButton(Scene& scene, GameObject& parent, const char* name, Rect pixels, Color colour) {
    GameObject& button = addRect(scene, parent, name, pixels);
    button.addComponent<ui::Image>().setColor(colour);
    button.addComponent<ui::Button>();
    return button;
}

// The label fills its parent, so a button's size is also the space its text must fit. Its object
// is named "Label" in each case, which is why the expected paths end in /Label.
ui::Text& addLabel(Scene& scene, GameObject& parent, const char* text, Color colour, int size = 16) {
    auto& label = addRect(scene, parent, "Label", std::nullopt).addComponent<ui::Text>();
    label.setText(text);
    label.setFontSize(size);
    label.setAlignment(ui::TextAnchor::MiddleCenter);
    label.setColor(colour);
    return label;
}

// The expected parts are matched by position and their number must be exact, so one fault that
// gives two problems needs two entries.
struct FaultCase {
    const char* name;
    std::function<void(Scene&, GameObject& canvas)> build;
    std::vector<std::string> expected;  // a part of each problem, in order; none: no problem
    std::string cameraStatus{};         // the player's camera status over the scene
};

// Makes a failing case print its name; GoogleTest finds this by the type's namespace, so it must
// stay beside FaultCase.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class InterfaceChecks : public PlayerTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(InterfaceChecks, reportEachFaultOfTheDrawnInterfaceAndNothingElse) {
    const FaultCase& c = GetParam();
    // Without fonts no text would be drawn, and the label cases would report that instead of their
    // own fault.
    ASSERT_TRUE(player().hasFonts());
    loadScene([&](Scene& scene) { c.build(scene, addCanvas(scene)); });
    // The status has to be set before the capture, since the check compares the player's last
    // drawing with the frame.
    player().setCameraStatus(c.cameraStatus);
    const gl::Image frame = captureFrame();
    const std::vector<std::string> problems = layout_check::interfaceProblems(player(), frame);
    // Cleared before the assertions, because a failed ASSERT leaves the test at once and would
    // skip it.
    player().setCameraStatus("");
    // The equal count also keeps expected[i] in range in the loop below.
    ASSERT_EQ(problems.size(), c.expected.size()) << ::testing::PrintToString(problems);
    for (size_t i = 0; i < problems.size(); ++i)
        EXPECT_NE(problems[i].find(c.expected[i]), std::string::npos) << problems[i];
}

const FaultCase kCases[] = {
    {"separate buttons with readable labels",
     [](Scene& s, GameObject& canvas) {
         // A spans x from 10 to 70 and B from 80 to 140, which leaves 10 pixels between them.
         addLabel(s, addButton(s, canvas, "A", {10, 10, 60, 40}, kDarkButton), "Go", kWhite);
         addLabel(s, addButton(s, canvas, "B", {80, 10, 60, 40}, kWhite), "Stop", kInk);
     },
     {}},
    {"overlapping buttons",
     [](Scene& s, GameObject& canvas) {
         // A covers x 10 to 70 and y 10 to 50, B covers x 50 to 110 and y 30 to 70: they share a
         // square of 20 by 20 pixels.
         addButton(s, canvas, "A", {10, 10, 60, 40}, kDarkButton);
         addButton(s, canvas, "B", {50, 30, 60, 40}, kDarkButton);
     },
     {"buttons Canvas/A and Canvas/B overlap"}},
    {"a button on an opaque panel over another button",
     [](Scene& s, GameObject& canvas) {
         // The buttons share x 20 to 70 and y 20 to 50, but the panel is Close's parent, opaque,
         // drawn after Under and covers that whole area.
         addButton(s, canvas, "Under", {10, 10, 60, 40}, kDarkButton);
         GameObject& panel = addRect(s, canvas, "Panel", Rect{0, 0, 160, 120});
         panel.addComponent<ui::Image>().setColor(kWhite);
         addButton(s, panel, "Close", {20, 20, 60, 40}, kDarkButton);
     },
     {}},
    {"a button on a see-through panel over another button",
     [](Scene& s, GameObject& canvas) {
         addButton(s, canvas, "Under", {10, 10, 60, 40}, kDarkButton);
         GameObject& panel = addRect(s, canvas, "Panel", Rect{0, 0, 160, 120});
         // The same layout as the case before; only the alpha of 0.5 stops the panel from counting
         // as opaque.
         panel.addComponent<ui::Image>().setColor({1, 1, 1, 0.5f});
         addButton(s, panel, "Close", {20, 20, 60, 40}, kDarkButton);
     },
     {"buttons Canvas/Under and Canvas/Panel/Close overlap"}},
    {"a button cut off at the screen's edge",
     [](Scene& s, GameObject& canvas) {
         addButton(s, canvas, "Edge", {-20, 10, 60, 40}, kDarkButton);
     },
     {"button Canvas/Edge reaches past the screen"}},
    {"white text on a near-white panel",
     [](Scene& s, GameObject& canvas) {
         GameObject& panel = addRect(s, canvas, "Panel", Rect{0, 0, 160, 120});
         // The luminance of this grey is about 0.85, so the ratio is 1.05 / 0.90, about 1.17; the
         // expected part holds just its first digits.
         panel.addComponent<ui::Image>().setColor({0.93f, 0.93f, 0.93f, 1});
         addLabel(s, panel, "Library", kWhite);
     },
     {"label Canvas/Panel/Label (\"Library\") has a contrast of 1.1"}},
    {"a label hidden under a later opaque panel is not read",
     [](Scene& s, GameObject& canvas) {
         // Dark grey on the black background has a contrast of about 1.7, so this label would be
         // reported if the later cover did not hide it.
         addLabel(s, addRect(s, canvas, "Behind", Rect{10, 10, 100, 40}), "Hidden", {0.2f, 0.2f, 0.2f, 1});
         addRect(s, canvas, "Cover", Rect{0, 0, 160, 120}).addComponent<ui::Image>().setColor(kWhite);
     },
     {}},
    {"a label that wraps past its cell",
     [](Scene& s, GameObject& canvas) {
         // At size 18 the two words do not fit on one line of the 96 by 24 cell. The one label
         // gives two problems: the text does not fit, and none of it is drawn.
         addLabel(s, addButton(s, canvas, "Cell", {10, 10, 96, 24}, kDarkButton), "Police Officer", kWhite,
                  18);
     },
     {"label Canvas/Cell/Label (\"Police Officer\") does not fit its rectangle", "draws nothing"}},
    {"the same label shrunk to fit",
     [](Scene& s, GameObject& canvas) {
         ui::Text& label = addLabel(s, addButton(s, canvas, "Cell", {10, 10, 96, 24}, kDarkButton),
                                    "Police Officer", kWhite, 18);
         // Best fit may lower the size from 18 down to 6, enough for the same words in the same
         // cell.
         label.setResizeTextForBestFit(true);
         label.setResizeTextMinSize(6);
     },
     {}},
    // The camera's status stands clear of what the scene shows where there is room, and is read.
    {"the camera's status beside a panel and its button",
     [](Scene& s, GameObject& canvas) {
         // The panel starts at y 90 and the button ends at y 25, so a band 65 pixels high stays
         // free for the status.
         GameObject& panel = addRect(s, canvas, "Panel", Rect{0, 90, 160, 30});
         panel.addComponent<ui::Image>().setColor(kWhite);
         addButton(s, canvas, "Go", {10, 5, 60, 20}, kDarkButton);
     },
     {},
     "Point at a card"},
    {"the camera's status over a panel that leaves no room",
     [](Scene& s, GameObject& canvas) {
         GameObject& panel = addRect(s, canvas, "Panel", Rect{0, 0, 160, 120});
         panel.addComponent<ui::Image>().setColor(kWhite);
     },
     {"the camera's status (\"Point at a card\") hides Canvas/Panel"},
     "Point at a card"},
    {"the camera's status longer than the screen",
     [](Scene&, GameObject&) {},
     {"reaches past the screen"},
     "There is no camera. Connect one and start again with a camera, or play on the virtual desk, "
     "which shows the printed cards one after another."},
};

INSTANTIATE_TEST_SUITE_P(Faults, InterfaceChecks, ::testing::ValuesIn(kCases), [](const auto& param) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so spaces and quotes are replaced.
    // The cast is needed because isalnum() is undefined for a negative char.
    for (const char ch : std::string(param.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

}  // namespace
}  // namespace brindle::player::testing
