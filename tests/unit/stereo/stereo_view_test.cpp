// The stereo viewer mode in both scenes on the engine's defaults (the recording XR settings):
// the flag at once and the view two frames later, the ways out (the switch again, the back key,
// the colouring button, BackMenu), and what the back key must leave alone.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ar_cards/menu_ar.hpp"
#include "capture/share_ar_menu.hpp"
#include "colouring/coloring_menu.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/scene_manager.hpp"
#include "platform/texture.hpp"
#include "platform/ui_image.hpp"
#include "platform/xr_settings.hpp"
#include "shell/exit_menu.hpp"
#include "stereo/arvr_camera.hpp"

namespace brindle {
namespace {

constexpr double kFrame = 1.0 / 60;

// The stereo view and the AR camera, as both scenes have them.
struct StereoRig {
    Camera* camera = nullptr;
    ARVRCamera* arvr = nullptr;
    GameObject* view = nullptr;
    ui::RawImage* left = nullptr;
    ui::RawImage* right = nullptr;
    std::shared_ptr<RenderTexture> texture = std::make_shared<RenderTexture>(64, 36, 24);

    void build(Scene& s) {
        GameObject& view_ = s.createObject("StereoView");
        left = &s.createObject("LeftEye", &view_.transform()).addComponent<ui::RawImage>();
        right = &s.createObject("RightEye", &view_.transform()).addComponent<ui::RawImage>();
        // What a scene file gives each eye: a texture of its own, which nothing draws into.
        left->setTexture(std::make_shared<RenderTexture>(64, 36, 24));
        GameObject& cameraObject = s.createObject("Camera");
        camera = &cameraObject.addComponent<Camera>();
        arvr = &cameraObject.addComponent<ARVRCamera>();
        arvr->_camera = camera;
        arvr->_stereoscopicView = &view_;
        arvr->_renderTexture = texture;
        arvr->_leftEye = left;
        arvr->_rightEye = right;
        view = &view_;
    }
    // The whole view one way or the other; a mix is a fault of its own.
    std::optional<bool> shown() const {
        const bool on = view->activeSelf() && left->enabled() && right->enabled() &&
                        camera->targetTexture() == texture && left->texture() == texture &&
                        right->texture() == texture;
        const bool off =
            !view->activeSelf() && !left->enabled() && !right->enabled() && !camera->targetTexture();
        if (on) return true;
        if (off) return false;
        return std::nullopt;
    }
};

class StereoTest : public ::testing::Test {
  protected:
    void TearDown() override { MenuAR::startReady = false; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void pressBack() {
        engine.input().keyDown(std::string(kBackKey));
        engine.input().keyUp(std::string(kBackKey));
    }
    RecordingXRSettings& xr() { return static_cast<RecordingXRSettings&>(engine.services().xr()); }

    Engine engine;
    StereoRig rig;
};

// The AR scene: MenuAR, ShareARmenu and exitMenu on one object, the logo, the canvas, panel 15.
class ArStereoTest : public StereoTest {
  protected:
    void SetUp() override {
        engine.scenes().setBuildList({"Brindle", "ColorMe", "menu"});
        engine.scenes().setBuilder([this](Scene& s) {
            rig.build(s);
            logo = &s.createObject("logo");
            canvas = &s.createObject("Canvas");
            hint = &s.createObject("ExitHint");
            hint->setActive(false);
            panel15 = &s.createObject("Panel15");
            panel15->setActive(false);
            GameObject& menuObject = s.createObject("menuControl");
            menu = &menuObject.addComponent<MenuAR>();
            menu->logo = logo;
            menu->ARCanvas = canvas;
            menu->panerARObj.resize(16);
            menu->panerARObj[15] = panel15;
            share = &menuObject.addComponent<ShareARmenu>();
            share->_arvrCamera = rig.arvr;
            exit = &menuObject.addComponent<exitMenu>();
            exit->textureExit = hint;
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("Brindle"));
        MenuAR::startReady = true;
        frames(1);
    }
    // The flag, the view, the canvas and the logo agree on one mode.
    void expectMode(bool stereo, const std::string& when) {
        EXPECT_EQ(exit->VRMode(), stereo) << when;
        EXPECT_EQ(rig.shown(), std::optional<bool>(stereo)) << when;
        EXPECT_EQ(canvas->activeSelf(), !stereo) << when;
        EXPECT_EQ(logo->activeSelf(), !stereo) << when;
    }

    GameObject* logo = nullptr;
    GameObject* canvas = nullptr;
    GameObject* hint = nullptr;
    GameObject* panel15 = nullptr;
    MenuAR* menu = nullptr;
    ShareARmenu* share = nullptr;
    exitMenu* exit = nullptr;
};

TEST_F(ArStereoTest, TheFlagChangesAtOnceAndTheViewTwoFramesLaterBothWays) {
    expectMode(false, "at the start");
    struct Step {
        bool on;
        const char* device;
    };
    for (const Step& step : {Step{true, "vuforia"}, Step{false, "none"}}) {
        const std::string way = step.on ? "on: " : "off: ";
        share->switchARVR();
        EXPECT_EQ(exit->VRMode(), step.on) << way << "the flag, at once";
        EXPECT_EQ(xr().loads.back(), step.device) << way;
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_EQ(rig.shown(), std::optional<bool>(!step.on)) << way << "frame " << frame;
            EXPECT_EQ(canvas->activeSelf(), step.on) << way << "frame " << frame;
            frames(1);
        }
        expectMode(step.on, way + "two frames later");
        EXPECT_EQ(xr().enabled(), step.on) << way;
    }
    EXPECT_EQ(xr().loads, (std::vector<std::string>{"vuforia", "none"}));
}

TEST_F(ArStereoTest, PressesLessThanTwoFramesApartEndInTheViewOfTheLastPress) {
    share->switchARVR();
    frames(1);
    share->switchARVR();
    EXPECT_FALSE(exit->VRMode());
    frames(1);  // the first routine finishes here and shows the view
    EXPECT_EQ(rig.shown(), std::optional<bool>(true));
    frames(1);
    expectMode(false, "after both routines");
}

class ArStereoLeaving;

struct LeaveCase {
    const char* name;
    bool languageLoaded;  // MenuAR::startReady
    std::function<void(ArStereoLeaving&)> press;
    bool leaves;
    bool showsPanel15;  // the menu's ways out bring the panel hidden on iPads back
};

class ArStereoLeaving : public ArStereoTest, public ::testing::WithParamInterface<LeaveCase> {
  public:
    void back() { pressBack(); }
    MenuAR& arMenu() { return *menu; }
    ShareARmenu& arShare() { return *share; }
};

TEST_P(ArStereoLeaving, EachWayOutRestoresTheNormalViewAndStaysInTheScene) {
    const LeaveCase& c = GetParam();
    share->switchARVR();
    frames(2);
    expectMode(true, "in the stereo view");
    MenuAR::startReady = c.languageLoaded;
    c.press(*this);
    frames(3);
    expectMode(!c.leaves, c.name);
    EXPECT_EQ(panel15->activeSelf(), c.showsPanel15);
    EXPECT_FALSE(hint->activeSelf()) << "the back key of the stereo view is not a first press to quit";
    EXPECT_FALSE(exit->openExitMenu);
    EXPECT_FALSE(engine.scenes().pendingLoad());
    EXPECT_EQ(engine.scenes().current().name(), "Brindle");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ArStereoLeaving,
    ::testing::Values(
        LeaveCase{"the VR button again", true,
                  [](ArStereoLeaving& leaving) { leaving.arShare().switchARVR(); }, true, false},
        LeaveCase{"the back key", true, [](ArStereoLeaving& leaving) { leaving.back(); }, true, true},
        LeaveCase{"the back key before the first language load ends", false,
                  [](ArStereoLeaving& leaving) { leaving.back(); }, false, false},
        LeaveCase{"the colouring button", true,
                  [](ArStereoLeaving& leaving) { leaving.arMenu().openColorMe("ColorMe"); }, true, true}),
    [](const ::testing::TestParamInfo<LeaveCase>& p) {
        std::string n = p.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ArStereoTest, OutsideTheStereoViewTheBackKeyStillOpensTheExitHintAndColouringLoads) {
    pressBack();
    frames(1);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(xr().loads.empty());
    menu->openColorMe("ColorMe");
    ASSERT_TRUE(engine.scenes().pendingLoad());
    EXPECT_EQ(*engine.scenes().pendingLoad(), "ColorMe");
}

// The colouring scene: ColoringMenu with its own flag, its canvas and the setting "menu".
class ColouringStereoTest : public StereoTest {
  protected:
    void SetUp() override {
        engine.scenes().setBuildList({"ColorMe", "Brindle", "menu"});
        engine.scenes().setBuilder([this](Scene& s) {
            rig.build(s);
            canvas = &s.createObject("Canvas");
            menu = &s.createObject("menuControl").addComponent<ColoringMenu>();
            menu->_arvrCamera = rig.arvr;
            menu->ARCanvas = canvas;
            addToScene(s);
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("ColorMe"));
        frames(1);
    }
    // What a fixture of its own adds to the scene.
    virtual void addToScene(Scene&) {}
    void expectMode(bool stereo, const std::string& when) {
        EXPECT_EQ(menu->VRMode, stereo) << when;
        EXPECT_EQ(rig.shown(), std::optional<bool>(stereo)) << when;
        EXPECT_EQ(canvas->activeSelf(), !stereo) << when;
    }

    GameObject* canvas = nullptr;
    ColoringMenu* menu = nullptr;
};

TEST_F(ColouringStereoTest, TheSwitchChangesItsOwnFlagAtOnceAndTheViewTwoFramesLater) {
    exitMenu* none = exitMenu::Current.get();
    menu->switchARVR();
    EXPECT_TRUE(menu->VRMode);
    frames(1);
    EXPECT_TRUE(menu->VRMode);
    EXPECT_EQ(rig.shown(), std::optional<bool>(false)) << "one frame later";
    EXPECT_TRUE(canvas->activeSelf()) << "one frame later";
    frames(1);
    expectMode(true, "two frames later");
    EXPECT_EQ(xr().loads, std::vector<std::string>{"vuforia"});
    EXPECT_EQ(exitMenu::Current.get(), none) << "the colouring scene keeps no flag on an exit component";
}

TEST_F(ColouringStereoTest, BackMenuInTheStereoViewOnlyLeavesItAndASecondPressLeavesTheScene) {
    struct Case {
        const char* menuSetting;
        const char* leavesFor;
    };
    for (const Case& c : {Case{"Brindle", "Brindle"}, Case{"ColorMe", "menu"}}) {
        ASSERT_TRUE(engine.scenes().loadNow("ColorMe"));
        frames(1);
        engine.services().settings().setString("menu", c.menuSetting);
        expectMode(false, "a new visit starts in the normal view");
        menu->switchARVR();
        frames(2);
        menu->BackMenu();
        EXPECT_FALSE(menu->VRMode) << c.menuSetting;
        EXPECT_FALSE(engine.scenes().pendingLoad()) << c.menuSetting;
        frames(2);
        expectMode(false, std::string("back from the stereo view, ") + c.menuSetting);
        EXPECT_EQ(engine.scenes().current().name(), "ColorMe");
        menu->BackMenu();
        ASSERT_TRUE(engine.scenes().pendingLoad()) << c.menuSetting;
        EXPECT_EQ(*engine.scenes().pendingLoad(), c.leavesFor);
        frames(1);
        EXPECT_EQ(engine.scenes().current().name(), c.leavesFor);
    }
}

// The colouring scene as it is built: its exit hint on "Main" beside the menu. The stereo view
// hides the canvas and its Back button, so the back key must take the child out of the view, and
// must not count as a first press to quit from a hint nobody can see.
class ColouringBackKeyTest : public ColouringStereoTest {
  protected:
    void addToScene(Scene& s) override {
        hint = &s.createObject("ExitHint");
        hint->setActive(false);
        s.createObject("Main").addComponent<exitMenu>().textureExit = hint;
    }
    GameObject* hint = nullptr;
};

TEST_F(ColouringBackKeyTest, TheBackKeyLeavesTheStereoViewAndOnlyThenOpensTheExitHint) {
    menu->switchARVR();
    frames(2);
    ASSERT_TRUE(menu->VRMode);
    pressBack();
    frames(1);
    EXPECT_FALSE(menu->VRMode);
    EXPECT_FALSE(hint->activeSelf()) << "the stereo view's back key is not a first press to quit";
    EXPECT_FALSE(engine.scenes().pendingLoad()) << "the back key only leaves the stereo view";
    frames(2);
    EXPECT_EQ(rig.shown(), std::optional<bool>(false));
    EXPECT_TRUE(canvas->activeSelf());
    // Out of the view, the back key is the first of the two presses that quit.
    pressBack();
    frames(1);
    EXPECT_TRUE(hint->activeSelf());
}

}  // namespace
}  // namespace brindle
