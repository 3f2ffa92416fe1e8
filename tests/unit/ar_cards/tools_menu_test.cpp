// The tools panel in the AR scene (beside MainControl) and in the colouring scene (beside
// ColoringMenu): which group opens and closes on each press, in "korean" and other languages, and
// the icons each press leaves; pressed on a scene built in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ar_cards/main_control.hpp"
#include "ar_cards/tools_menu.hpp"
#include "colouring/coloring_menu.hpp"
#include "platform/audio_clip.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/ui_image.hpp"

namespace brindle {
namespace {

// What the panel shows: group 0's panel, group 1's panel, group 1's Korean panel, and the icons of
// groups 0 and 1 (the index of their sprite in SPganti).
struct Shown {
    // The defaults describe the closed panel: sprites 0 and 1 are group 0's closed and open icons,
    // and sprites 2 and 3 are group 1's.
    bool group0 = false, group1 = false, group1Korean = false;
    int icon0 = 0, icon1 = 2;
    // The defaulted comparison covers all five fields, so one EXPECT_EQ checks the whole state.
    friend bool operator==(const Shown&, const Shown&) = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print both states
// when they differ.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "{" << s.group0 << ", " << s.group1 << ", " << s.group1Korean << ", icons " << s.icon0
               << " " << s.icon1 << "}";
}

// Builds a small scene around one toolsMenu and reads its state back. The raw pointers are filled
// in by the scene builder, so they can be used only after load, and they refer to objects that the
// scene owns.
class ToolsMenuTest : public ::testing::Test {
  protected:
    Engine engine;
    toolsMenu* tools = nullptr;
    MainControl* mc = nullptr;
    AudioSource* click = nullptr;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<GameObject*> groups;

    // mainScene 0: the AR scene, with MainControl in `language`; otherwise the colouring scene.
    void load(int mainScene, const std::string& language = "english") {
        // Four separate sprites are needed, because spriteIndex tells them apart by pointer and
        // not by content.
        for (int i = 0; i < 4; ++i) sprites.push_back(Sprite::create(std::make_shared<Texture2D>(1, 1)));
        engine.scenes().setBuildList({"T"});
        // The scene name and language are captured by value, so the stored builder does not refer
        // to load's arguments after load returns. The fixture's pointers are written through this.
        engine.scenes().setBuilder([=, this](Scene& s) {
            GameObject& host = s.createObject("Host");
            click = &host.addComponent<AudioSource>();
            // With automatic playback off, a playing source later on proves that a press started
            // it.
            click->setPlayOnAwake(false);
            click->setClip(AudioClip::makeSilent("click", 1.0));
            if (mainScene == 0) {
                mc = &host.addComponent<MainControl>();
                mc->clicks = click;
                mc->language = language;
            } else {
                host.addComponent<ColoringMenu>().cliks = click;
            }
            tools = &host.addComponent<toolsMenu>();
            tools->mainScene = mainScene;
            tools->SPganti = sprites;
            for (int g = 0; g < 3; ++g) {
                GameObject& group = s.createObject("Group" + std::to_string(g));
                // The order of the children matters, since icon and active address them by index.
                // The icon is child 1 in group 0 but child 2 in group 1, where the Korean panel
                // comes before it. Group 2 has a panel and no icon.
                const std::vector<const char*> parts =
                    g == 0   ? std::vector<const char*>{"Panel", "Icon"}
                    : g == 1 ? std::vector<const char*>{"Panel", "PanelKorean", "Icon"}
                             : std::vector<const char*>{"Panel"};
                for (const char* name : parts) {
                    GameObject& part = s.createObject(name, &group.transform());
                    if (std::string(name) == "Icon")
                        part.addComponent<ui::Image>();
                    else
                        part.setActive(false);
                }
                groups.push_back(&group);
                tools->toolsAR.push_back(&group);
            }
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("T"));
        // The closed icons are assigned after this frame, so nothing that runs during it can
        // replace them.
        engine.step(1.0 / 60);
        // The scene starts with the closed icons.
        icon(0).setSprite(sprites[0]);
        icon(1).setSprite(sprites[2]);
    }
    // Valid for groups 0 and 1 only, as group 2 has no child at the index used here.
    ui::Image& icon(int group) {
        return *groups[static_cast<size_t>(group)]
                    ->transform()
                    .child(group == 0 ? 1 : 2)
                    .gameObject()
                    .getComponent<ui::Image>();
    }
    bool active(int group, int child) {
        return groups[static_cast<size_t>(group)]->transform().child(child).gameObject().activeSelf();
    }
    // Gives -1 when the icon holds a sprite from outside the list, which matches no expected
    // state.
    int spriteIndex(int group) {
        for (size_t i = 0; i < sprites.size(); ++i)
            if (icon(group).sprite() == sprites[i]) return static_cast<int>(i);
        return -1;
    }
    Shown shown() { return {active(0, 0), active(1, 0), active(1, 1), spriteIndex(0), spriteIndex(1)}; }
    void press(const std::vector<int>& buttons) {
        for (int b : buttons) tools->openToolsAR(b);
    }
};

struct Case {
    const char* what;
    std::string language;
    std::vector<int> presses;
    Shown after;
};

TEST_F(ToolsMenuTest, InTheArSceneAtMostOneGroupIsOpenAndKoreanUsesItsOwnPanel) {
    // Each row starts from a new scene and lists all its presses. With presses 1 then 0, the first
    // shows group 1 with icon 3; the second hides it, returns its icon to 2, and shows group 0
    // with icon 1. Pressing 2 after 0 hides group 0's panel but keeps its icon at 1.
    const std::vector<Case> cases{
        {"group 0 opens", "english", {0}, {true, false, false, 1, 2}},
        {"and closes again", "english", {0, 0}, {false, false, false, 0, 2}},
        {"group 1 opens", "english", {1}, {false, true, false, 0, 3}},
        {"and closes again", "english", {1, 1}, {false, false, false, 0, 2}},
        {"opening group 0 closes group 1", "english", {1, 0}, {true, false, false, 1, 2}},
        {"opening group 1 closes group 0", "english", {0, 1}, {false, true, false, 0, 3}},
        {"group 1 in korean", "korean", {1}, {false, false, true, 0, 3}},
        {"closes in korean", "korean", {1, 1}, {false, false, false, 0, 2}},
        {"group 0 closes korean group 1", "korean", {1, 0}, {true, false, false, 1, 2}},
        {"group 2 never opens, and closes the others", "english", {0, 2}, {false, false, false, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are appended to by load, and the fixture object lives through the whole loop.
        // Without clearing, index 0 would still mean the group and sprite of the first row.
        groups.clear();
        sprites.clear();
        load(0, c.language);
        press(c.presses);
        EXPECT_EQ(shown(), c.after);
        EXPECT_FALSE(active(2, 0));
        EXPECT_TRUE(click->isPlaying()) << "every press clicks";
    }
}

TEST_F(ToolsMenuTest, InTheColouringSceneOnlyGroupZeroOpensAndOtherGroupsAreLeftAlone) {
    // One scene serves the whole test, so each expectation builds on the presses before it.
    load(1);
    press({1});
    EXPECT_EQ(shown(), (Shown{false, false, false, 0, 2})) << "group 1 does not open here";
    press({0});
    EXPECT_EQ(shown(), (Shown{true, false, false, 1, 2}));
    // Its button cannot open group 1 in this scene, so the panel is shown by hand to test the
    // presses that follow.
    groups[1]->transform().child(0).gameObject().setActive(true);
    press({0});
    EXPECT_EQ(shown(), (Shown{false, true, false, 0, 2})) << "closing group 0 leaves group 1 as it is";
    press({1});
    EXPECT_EQ(shown(), (Shown{false, false, false, 0, 2})) << "an open group 1 closes on its button";
    EXPECT_TRUE(click->isPlaying());
}

TEST_F(ToolsMenuTest, ClosemenuHidesWithoutAClickAndGantiTextureShowsTheFirstIcon) {
    load(0);
    GameObject& panel = groups[0]->transform().child(0).gameObject();
    // The panel is shown directly and not through a press, so the click source has no reason to be
    // playing before closemenu is checked.
    panel.setActive(true);
    tools->closemenu(&panel);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(click->isPlaying());
    // Starting from sprite 3 makes the change visible. The result is sprite 0 even for group 1,
    // whose own closed icon is sprite 2.
    icon(1).setSprite(sprites[3]);
    tools->gantiTexture(&groups[1]->transform().child(2).gameObject());
    EXPECT_EQ(spriteIndex(1), 0);
}

}  // namespace
}  // namespace brindle
