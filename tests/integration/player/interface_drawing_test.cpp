// Canvases, buttons, labels and the immediate-mode interface as drawn by the player.
#include "desktop/backends/text/text.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/gui.hpp"
#include "platform/transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_rect_transform.hpp"
#include "platform/ui_text.hpp"
#include "player_test_support.hpp"

namespace brindle::player::testing {
namespace {

// Builds small scenes of interface elements, has the player draw them, and checks single pixels of
// the picture or the frame's own counts of quads and missing glyphs. The scenes share a camera
// that clears to black and a canvas measured in pixels, on which rectangles are placed from the
// bottom-left corner. Captured pictures count rows from the top, so canvas heights are flipped
// before a pixel is read. The counts describe the latest frame, so a frame has to run after a
// change before they are read.
constexpr Color kButtonColor{0.2f, 0.6f, 0.9f, 1.0f};
// Opaque black, so a pixel that differs from it was drawn by the interface, and empty screen adds
// nothing to the lit pixels counted for labels.
constexpr Color kBackground{0.0f, 0.0f, 0.0f, 1.0f};

GameObject& addCanvas(Scene& scene) {
    GameObject& camera = scene.createObject("Camera");
    camera.addComponent<Camera>().setClearFlags(CameraClearFlags::SolidColor);
    camera.getComponent<Camera>()->setBackgroundColor(kBackground);
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<ui::RectTransform>();
    auto& c = canvas.addComponent<ui::Canvas>();
    // Keeps the canvas from scaling with the screen size, so a rectangle's numbers can be read
    // back as pixel positions.
    c.setScaleMode(ui::CanvasScaleMode::ConstantPixelSize);
    return canvas;
}

// A child rectangle at pixels [x, x + w) x [y, y + h) from the bottom-left of the screen.
GameObject& addRect(Scene& scene, GameObject& parent, const char* name, Rect pixels) {
    GameObject& object = scene.createObject(name, &parent.transform());
    auto& rect = object.addComponent<ui::RectTransform>();
    // Anchors and pivot all sit at a bottom-left corner, so the position is that of the
    // rectangle's own bottom-left corner. As the two anchors coincide, the size delta is the full
    // size: {20, 10, 60, 40} covers x 20 to 80 and y 10 to 50.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition({pixels.x, pixels.y});
    rect.setSizeDelta({pixels.width, pixels.height});
    return object;
}

TEST_F(PlayerTest, aButtonPressedByATouchRunsItsBindingAndIsDrawnInItsColourAtItsRect) {
    int clicks = 0;
    loadScene([&](Scene& scene) {
        GameObject& canvas = addCanvas(scene);
        GameObject& button = addRect(scene, canvas, "Button", {20, 10, 60, 40});
        button.addComponent<ui::Image>().setColor(kButtonColor);
        button.addComponent<ui::Button>().onClick().addListener([&] { ++clicks; });
    });
    engine().input().touchDown(0, {50, 30});
    // The press gets a frame of its own before the release, so the two reach the interface as
    // separate steps.
    frames(1);
    engine().input().touchUp(0, {50, 30});
    const gl::Image frame = captureFrame();
    EXPECT_EQ(clicks, 1);
    // (50, 30) from the bottom-left is row 120 - 1 - 30 from the top.
    EXPECT_TRUE(colorNear(pixelAt(frame, 50, kScreenHeight - 1 - 30), kButtonColor.toColor32()));
    // One pixel in from the corner at (20, 10) is still button. The next two points lie two pixels
    // outside it, left of x 20 and above the top edge at y 50.
    EXPECT_TRUE(colorNear(pixelAt(frame, 21, kScreenHeight - 1 - 11), kButtonColor.toColor32()));
    EXPECT_TRUE(colorNear(pixelAt(frame, 18, kScreenHeight - 1 - 30), kBackground.toColor32()));
    EXPECT_TRUE(colorNear(pixelAt(frame, 50, kScreenHeight - 1 - 52), kBackground.toColor32()));
}

TEST_F(PlayerTest, laterSiblingsAreDrawnOverEarlierOnes) {
    loadScene([](Scene& scene) {
        GameObject& canvas = addCanvas(scene);
        // Under covers 0 to 100 both ways and Over starts at 50, so they share 50 to 100. The
        // point (25, 25) lies in Under alone; (75, 75) lies in both, where the later sibling's
        // blue must win.
        addRect(scene, canvas, "Under", {0, 0, 100, 100}).addComponent<ui::Image>().setColor({1, 0, 0, 1});
        addRect(scene, canvas, "Over", {50, 50, 100, 100}).addComponent<ui::Image>().setColor({0, 0, 1, 1});
    });
    const gl::Image frame = captureFrame();
    EXPECT_TRUE(colorNear(pixelAt(frame, 25, kScreenHeight - 1 - 25), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(frame, 75, kScreenHeight - 1 - 75), {0, 0, 255, 255}));
}

// The language names the test and its failure messages; rightToLeft decides whether the text goes
// through the shaper first.
struct LabelCase {
    const char* language;
    const char* text;
    bool rightToLeft;
};

class Labels : public PlayerTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(Labels, aLabelIsDrawnWithNoMissingGlyphs) {
    const LabelCase c = GetParam();
    // Stops here when there are no fonts, so that this cause is not reported as missing glyphs or
    // a blank screen.
    ASSERT_TRUE(player().hasFonts());
    // Right-to-left texts reach the label already in display form, as the language code sets them.
    const std::string shown = c.rightToLeft ? text::RtlShaper().toDisplay(c.text) : std::string(c.text);
    loadScene([&](Scene& scene) {
        GameObject& canvas = addCanvas(scene);
        auto& label = addRect(scene, canvas, "Label", {0, 0, 160, 120}).addComponent<ui::Text>();
        label.setText(shown);
        label.setFontSize(24);
        label.setAlignment(ui::TextAnchor::MiddleCenter);
        label.setColor(Color::white());
    });
    const gl::Image frame = captureFrame();
    EXPECT_EQ(player().lastFrame().missingGlyphs, 0u) << c.language;
    EXPECT_GT(player().lastFrame().interfaceQuads, 2u) << c.language;
    // White text is bright in every channel, so red alone is enough. This catches what the frame's
    // counts cannot: quads that were issued but left nothing visible.
    int lit = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) lit += pixelAt(frame, x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 40) << c.language << ": the label left no mark on the screen";
}

// Between them the texts need joined and unjoined right-to-left scripts, Hangul, kana beside
// kanji, and Latin letters outside ASCII, so a gap in the fonts shows up under its own language.
INSTANTIATE_TEST_SUITE_P(Languages, Labels,
                         ::testing::Values(LabelCase{"arabic", "رائد فضاء", true},
                                           LabelCase{"hebrew", "אסטרונאוט", true},
                                           LabelCase{"korean", "우주 비행사", false},
                                           LabelCase{"japanese", "うちゅうひこうし 宇宙", false},
                                           LabelCase{"turki", "Astronot İğüşçö", false}),
                         [](const auto& param) { return std::string(param.param.language); });

TEST_F(PlayerTest, rowsOfALabelThatDoNotFitItsRectangleAreLeftOutWhenTruncating) {
    loadScene([](Scene& scene) {
        GameObject& canvas = addCanvas(scene);
        // Four rows of size 20 need far more than 30 px of height. No overflow mode is set, so the
        // first frame relies on truncating being the label's default.
        auto& label = addRect(scene, canvas, "Label", {0, 0, 160, 30}).addComponent<ui::Text>();
        label.setText("one\ntwo\nthree\nfour");
        label.setFontSize(20);
    });
    frames(1);
    const size_t truncated = player().lastFrame().interfaceQuads;
    GameObject::find("Label")->getComponent<ui::Text>()->setVerticalOverflow(ui::VerticalWrapMode::Overflow);
    frames(1);
    // Text and rectangle are unchanged, so the extra quads are the rows that were left out before.
    // The check after it rules out a label that had dropped every row.
    EXPECT_GT(player().lastFrame().interfaceQuads, truncated);
    EXPECT_GT(truncated, 0u);
}

// Issues the button from onGUI and ignores its return value, since only its look is tested.
class GuiButtonProbe : public Component {
  protected:
    void onGUI() override { Gui::button({10, 10, 80, 40}, "Go"); }
};

TEST_F(PlayerTest, anImmediateModeButtonIsDrawnAsABoxWithItsLabel) {
    loadScene([](Scene& scene) {
        // This canvas has no children; it is added for its camera, which gives the black
        // background.
        addCanvas(scene);
        scene.createObject("Gui").addComponent<GuiButtonProbe>();
    });
    frames(1);
    const gl::Image frame = captureFrame();
    // Gui rectangles count from the top-left, as the picture does.
    const Color32 corner = pixelAt(frame, 12, 12);
    // The button spans x 10 to 90 and y 10 to 50, so (12, 12) is just inside its corner, away from
    // the label, and (100, 30) is ten pixels past its right edge.
    EXPECT_FALSE(colorNear(corner, kBackground.toColor32(), 2));
    EXPECT_TRUE(colorNear(pixelAt(frame, 100, 30), kBackground.toColor32()));
    EXPECT_GE(player().lastFrame().interfaceQuads, 3u);  // the box and two glyphs
}

// The player's own notice is drawn over the scene until its time runs out or a touch begins.
TEST_F(PlayerTest, aNoticeIsDrawnOverTheSceneUntilItsTimeEndsOrATap) {
    loadScene([](Scene& scene) { addCanvas(scene); });
    const Color32 background = kBackground.toColor32();
    struct Case {
        const char* name;
        double seconds;
        bool tap;
    };
    // Ten frames, about 0.17 s, outlast the 0.1 s notice. In the tap case 60 s is far more than
    // the frames run, so only the touch can end it, and one frame has to be enough.
    for (const Case& c : {Case{"time", 0.1, false}, Case{"tap", 60.0, true}}) {
        player().showNotice("Nothing will be kept.", c.seconds);
        frames(1);
        EXPECT_FALSE(colorNear(pixelAt(captureFrame(), kScreenWidth / 2, kScreenHeight / 2), background, 2))
            << c.name;
        EXPECT_TRUE(player().notice().visible()) << c.name;
        if (c.tap) engine().input().touchDown(0, {5, 5});
        frames(c.tap ? 1 : 10);
        // The frame that ends the notice ran while the finger was still down, so it is the start
        // of the touch that counts. Lifting it also leaves no touch held when the loop is done.
        if (c.tap) engine().input().touchUp(0, {5, 5});
        EXPECT_FALSE(player().notice().visible()) << c.name;
        EXPECT_TRUE(colorNear(pixelAt(captureFrame(), kScreenWidth / 2, kScreenHeight / 2), background))
            << c.name;
    }
}

}  // namespace
}  // namespace brindle::player::testing
