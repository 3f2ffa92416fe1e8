/*
 * Runs MenuAR inside the AR scene that the fixture loads, and checks what its creation and its
 * button handlers change. Each test calls load and then addMenu, which wires a new menu to the
 * fixture's MainControl and to plain panel objects. Results are read back from active flags, audio
 * sources, the fixture's browser and the pending scene load. The mutes flag, the open flag and the
 * current menu are static members of MenuAR, so they are shared by successive menus.
 */
#include <gtest/gtest.h>

#include "ar_cards/menu_ar.hpp"
#include "ar_cards/scene_language.hpp"
#include "ar_scene_fixture.hpp"
#include "platform/settings.hpp"

namespace brindle {
namespace {

// Counts the language loads the menu starts.
class LoadProbe : public Component, public SceneLanguageLoader {
  public:
    int loads = 0;
    void langFist() override { ++loads; }
};

class MenuArTest : public testing::ArSceneTest {
  protected:
    static constexpr int kPanels = 18;
    MenuAR* menu = nullptr;
    LoadProbe* probe = nullptr;
    std::vector<GameObject*> panels;
    GameObject* mutedMark = nullptr;

    // The menu joins the loaded scene: its object starts inactive so that the fields are set
    // before it is created.
    void addMenu() {
        // The probe sits on MainControl's object and is added before the menu is activated, so a
        // load started at creation is counted. A new probe for each menu starts again from zero.
        probe = &mc->gameObject().addComponent<LoadProbe>();
        // Looping tests call this repeatedly on one fixture; without clearing, indexes would still
        // point at the panels of an earlier round.
        panels.clear();
        for (int i = 0; i < kPanels; ++i)
            panels.push_back(&scene().createObject("Panel" + std::to_string(i)));
        mutedMark = &scene().createObject("Muted");
        mutedMark->setActive(false);
        GameObject& object = scene().createObject("menuControl");
        object.setActive(false);
        menu = &object.addComponent<MenuAR>();
        menu->MC = mc;
        menu->logo = GameObject::find("logo");
        menu->gm = mutedMark;
        menu->listbarObj = info->listbarObj;
        menu->colorCon.assign(kCount, Color32{1, 2, 3, 255});
        for (GameObject* p : panels) menu->panerARObj.push_back(p);
        object.setActive(true);
    }
    std::vector<bool> shownPanels() const {
        std::vector<bool> shown;
        for (GameObject* p : panels) shown.push_back(p->activeSelf());
        return shown;
    }
};

TEST_F(MenuArTest, AtCreationItBecomesCurrentAndStartsTheLanguageLoadOnce) {
    for (const char* model : {"Desktop", "iPad13,4"}) {
        // The model has to be in place before the menu is created, because the state of panel 15
        // is checked straight after creation.
        deviceModel = {model};
        load();
        addMenu();
        EXPECT_EQ(MenuAR::current.get(), menu);
        EXPECT_EQ(probe->loads, 1);
        EXPECT_FALSE(MenuAR::open);
        EXPECT_EQ(panels[15]->activeSelf(), std::string(model) == "Desktop") << model;
    }
}

TEST_F(MenuArTest, OpeningAPanelHidesTheExclusiveGroupOnly) {
    load();
    addMenu();
    for (int pos : {3, 11, 16, 15, 0}) {
        // All panels are switched on first, so a hidden one can only come from this call.
        for (GameObject* p : panels) p->setActive(true);
        menu->openARpanel(pos);
        const std::vector<bool> shown = shownPanels();
        // Slots 0 to 14 exclude each other and slots 15 to 17 are left alone. For pos 3, slot 3
        // and the last three stay on; for pos 16, all of the first fifteen go off.
        for (int i = 0; i < kPanels; ++i)
            EXPECT_EQ(shown[static_cast<size_t>(i)], i == pos || i >= 15) << "pos " << pos << " slot " << i;
    }
}

TEST_F(MenuArTest, TheInstructionPanelClosesOnceButTheCardLinkAlwaysClosesIt) {
    load();
    addMenu();
    GameObject& instructions = scene().createObject("Instructions");
    const struct {
        bool link;  // getthecard (else closeInstruction)
        bool closes;
    } presses[] = {{false, true}, {false, false}, {true, true}, {false, false}};
    // The presses share one menu, so their order matters. The first close uses up the single
    // closing, the second has no effect, the link still closes the panel, and the last press shows
    // that the link does not renew the single closing.
    for (const auto& p : presses) {
        instructions.setActive(true);
        if (p.link)
            menu->getthecard(&instructions);
        else
            menu->closeInstruction(&instructions);
        EXPECT_EQ(instructions.activeSelf(), !p.closes);
        EXPECT_EQ(menu->statusMenu, 1);
    }
    // Of the four presses only the link one opens an address.
    EXPECT_EQ(browser->opened, std::vector<std::string>{menu->cardInformationAddress});
}

TEST_F(MenuArTest, ChoosingACharacterMovesTheListBarAndShowsTheNarrationButtonOnlyWhenItCanNarrate) {
    const struct {
        const char* language;
        bool muted;
        bool narrationButton;
    } cases[] = {{"english", false, true},
                 {"japanese", false, true},
                 {"korean", false, false},
                 {"arabic", false, false},
                 {"english", true, false}};
    for (const auto& c : cases) {
        // The flag is static and outlives each menu, so every row sets it again before its menu is
        // created.
        MenuAR::mutes = c.muted;
        load(c.language);
        addMenu();
        menu->pilCharacter(&button(4));
        EXPECT_EQ(mc->AudioBtnDescription->activeSelf(), c.narrationButton) << c.language << c.muted;
        // The list bar is moved under the pressed button, and its nested text takes that card's
        // name.
        EXPECT_EQ(&info->listbarObj->transform().parent()->gameObject(), &button(4));
        EXPECT_EQ(
            info->listbarObj->transform().child(0).child(0).gameObject().getComponent<ui::Text>()->text(),
            "Name 4");
        EXPECT_FALSE(GameObject::find("logo")->getComponent<ui::Image>()->enabled());
        EXPECT_TRUE(mc->myCamera[0]->activeSelf());
    }
}

TEST_F(MenuArTest, TheSoundSwitchMutesAndRestoresEverySource) {
    load();
    addMenu();
    // Each press flips the state, so the expected values alternate. The sequence presumes that
    // sound is on when the test begins.
    for (bool off : {true, false, true}) {
        menu->setupMusic();
        EXPECT_EQ(MenuAR::mutes, off);
        EXPECT_EQ(mutedMark->activeSelf(), off);
        EXPECT_EQ(mc->clicks->mute(), off);
        for (int i = 0; i < kCount; ++i) EXPECT_EQ(spokenName(i).mute(), off) << i;
    }
}

TEST_F(MenuArTest, LeavingGoesToTheColouringSceneOrBackToTheChooserThatOpenedIt) {
    for (const char* chosen : {"", "ColorMe", "Brindle"}) {
        load();
        addMenu();
        SettingsStore::current().setString("menu", chosen);
        menu->openColorMe("ColorMe");
        EXPECT_TRUE(mc->loading);
        // The scene change is only requested at this point. The assertion also protects the
        // dereference below from an empty value.
        ASSERT_TRUE(engine.scenes().pendingLoad());
        EXPECT_EQ(*engine.scenes().pendingLoad(), std::string(chosen) == "ColorMe" ? "menu" : "ColorMe");
    }
}

}  // namespace
}  // namespace brindle
