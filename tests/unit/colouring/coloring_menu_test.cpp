/*
 * Checks the colouring scene's menus by calling their methods on a scene from the shared fixture
 * and reading back the state of its objects. The models are the main shared state: opening the
 * gallery, closing it and turning move them between the gallery holders and the two holders under
 * each page, while `rotated` remembers the turn. Tests set settings, device model or analytics
 * before `load()`, since the scene picks them up as it starts. Most checks on clicks clear the
 * recorded sound starts first, so that the count covers just the calls that follow.
 */
#include "colouring/coloring_menu.hpp"

#include <gtest/gtest.h>

#include "colouring/ar_coloring_menu.hpp"
#include "colouring_scene_fixture.hpp"

namespace brindle::testing {
namespace {

using ColoringMenuTest = ColouringSceneTest;

// A model counts as placed when it hangs directly under the holder with an identity local pose.
// The comparison is exact, so the pose has to be reset on each move and not merely kept close.
bool placedUnder(Transform& model, Transform& holder) {
    return model.parent() == &holder && model.localPosition() == Vec3{0, 0, 0} &&
           model.localRotation() == Quat{} && model.localScale() == Vec3{1, 1, 1};
}

// Runs from the upright and the turned state, because closing puts the models in the upright
// holders either way and yet leaves the flag as it was.
TEST_F(ColoringMenuTest, TheGalleryViewHoldsEveryModelAndClosingPutsThemUprightHiddenKeepingRotated) {
    for (bool turned : {false, true}) {
        load();
        if (turned) menu->rotate90degree();
        // Gives one model a zoomed scale, so the identity check in the loop below fails if opening
        // keeps the old scale.
        model(5).setLocalScale({3, 3, 3});
        audio->starts.clear();
        menu->openGallery();
        EXPECT_FALSE(menu->Menu[0]->activeSelf());
        EXPECT_TRUE(menu->Menu[1]->activeSelf());
        EXPECT_FALSE(menu->camera->enabled());
        EXPECT_TRUE(menu->Panelgallery->activeSelf());
        EXPECT_TRUE(figure(0).isPlaying("anim2"));
        for (int k = 0; k < kPages; ++k) {
            EXPECT_TRUE(placedUnder(model(k), holder(k))) << k;
            EXPECT_TRUE(model(k).gameObject().activeSelf()) << k;
            EXPECT_TRUE(renderersOn(k)) << k;
        }

        // Stopped by hand, so that finding "anim2" playing after the close shows that closing
        // starts it again.
        figure(0).stop();
        menu->ClosedGallery();
        EXPECT_TRUE(menu->Menu[0]->activeSelf());
        EXPECT_FALSE(menu->Menu[1]->activeSelf());
        EXPECT_TRUE(menu->camera->enabled());
        EXPECT_FALSE(menu->Panelgallery->activeSelf());
        EXPECT_TRUE(figure(0).isPlaying("anim2"));
        for (int k = 0; k < kPages; ++k) {
            EXPECT_TRUE(placedUnder(model(k), page(k).child(1))) << k << " turned " << turned;
            EXPECT_FALSE(renderersOn(k)) << k;
        }
        EXPECT_EQ(menu->rotated, turned);
        EXPECT_EQ(clicks(), 3);  // open, the (empty) gallery list, close

        // after a turned state the next turn goes upright and clears the flag
        menu->rotate90degree();
        // From upright, the turn sets the flag and uses child 2. From turned, the models already
        // stand in child 1 after the close, so the turn clears the flag and they stay there.
        EXPECT_EQ(menu->rotated, !turned);
        EXPECT_TRUE(placedUnder(model(0), page(0).child(turned ? 1 : 2)));
    }
}

TEST_F(ColoringMenuTest, TurningMovesEveryModelBetweenItsHoldersAndResetsTheZoomedHolders) {
    load();
    // Child 2 is the turned holder and child 1 the upright one; three turns go there, back and
    // there again.
    for (int expected : {2, 1, 2}) {
        // Both holders are given a scale before each turn, so the reset is seen on the one being
        // left as well as on the one being entered.
        page(7).child(1).setLocalScale({2, 2, 2});
        page(7).child(2).setLocalScale({0.5f, 0.5f, 0.5f});
        menu->rotate90degree();
        EXPECT_EQ(menu->rotated, expected == 2);
        for (int k = 0; k < kPages; ++k) EXPECT_TRUE(placedUnder(model(k), page(k).child(expected))) << k;
        EXPECT_EQ(page(7).child(1).localScale(), (Vec3{1, 1, 1}));
        EXPECT_EQ(page(7).child(2).localScale(), (Vec3{1, 1, 1}));
    }
}

TEST_F(ColoringMenuTest, MuteSwitchesTheMusicAndTheClickSoundTogetherWithTheIndicator) {
    load();
    AudioSource& music = *menu->music();
    // The two sources must differ, since they are silenced in different ways: the music stops
    // playing, while the click source gets its mute flag.
    ASSERT_NE(&music, menu->cliks.get());
    ASSERT_TRUE(music.isPlaying());
    menu->mute(mutedIndicator);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(menu->cliks->mute());
    EXPECT_TRUE(mutedIndicator->activeSelf());
    menu->mute(mutedIndicator);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(menu->cliks->mute());
    EXPECT_FALSE(mutedIndicator->activeSelf());
}

TEST_F(ColoringMenuTest, LeavingGoesBackToTheARSceneUnlessTheChooserOpenedTheColouringScene) {
    const struct {
        const char* menuSetting;  // null: never set
        const char* scene;
    } cases[] = {{"ColorMe", "menu"}, {"Brindle", "Brindle"}, {"colorme", "Brindle"}, {nullptr, "Brindle"}};
    for (const auto& c : cases) {
        // Settings outlast a scene load, so without this the null case would still see "colorme"
        // from the case before.
        engine.services().settings().deleteAll();
        if (c.menuSetting) engine.services().settings().setString("menu", c.menuSetting);
        load();
        menu->BackMenu();
        ASSERT_TRUE(engine.scenes().pendingLoad());
        EXPECT_EQ(*engine.scenes().pendingLoad(), c.scene) << (c.menuSetting ? c.menuSetting : "(missing)");
        frames(1);  // the load happens, and the next case starts from there
        EXPECT_EQ(engine.scenes().current().name(), c.scene);
    }
}

TEST_F(ColoringMenuTest, TheColouringScreenIsReportedOnlyWhenTheAnalyticsFacadeExists) {
    std::vector<AnalyticsEvent> events;
    FirebaseAnalyticModule::backend = [&](const AnalyticsEvent& e) { events.push_back(e); };
    // The backend is static and its lambda refers to the local `events`. This guard is declared
    // after the vector, so it is destroyed first and clears the backend even when an ASSERT
    // returns early.
    struct Disconnect {
        ~Disconnect() { FirebaseAnalyticModule::backend = nullptr; }
    } disconnect;
    load();
    EXPECT_TRUE(events.empty());
    withAnalytics = true;
    load();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, AnalyticsEvent::Kind::ScreenShown);
    EXPECT_EQ(events[0].first, "coloringsc");
}

TEST_F(ColoringMenuTest, OnAnIPadTheStereoButtonIsHiddenFromTheStart) {
    for (const char* model : {"iPad8,1", "Pixel 7"}) {
        deviceModel = model;
        load();
        EXPECT_EQ(menu->arvrbtn->activeSelf(), std::string(model) != "iPad8,1") << model;
    }
}

TEST_F(ColoringMenuTest, OpeningAPanelHidesTheExclusiveGroupOnly) {
    load();
    EXPECT_EQ(ARColoringMenu::_ARColoringMenu.get(), main);
    EXPECT_EQ(main->CM.get(), menu);
    const struct {
        // Panels 0 to 11 exclude one another; 12 and 13 lie outside that group. Opening 3 hides
        // the other eleven, while opening 12 hides all of 0 to 11 and leaves 13 as it was.
        int pos;
        std::vector<int> shown;  // of panels 0 to 13, all shown before
    } cases[] = {{3, {3, 12, 13}}, {12, {12, 13}}, {0, {0, 12, 13}}};
    for (const auto& c : cases) {
        // Showing all the panels first makes the hidden ones the work of this call.
        for (const auto& p : main->panerARObj) p->setActive(true);
        audio->starts.clear();
        main->openARpanel(c.pos);
        EXPECT_EQ(clicks(), 1);
        for (int i = 0; i < 14; ++i) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end();
            EXPECT_EQ(main->panerARObj[static_cast<size_t>(i)]->activeSelf(), shown)
                << c.pos << " panel " << i;
        }
    }
    main->closeMenu(main->panerARObj[12].get());
    EXPECT_FALSE(main->panerARObj[12]->activeSelf());
}

TEST_F(ColoringMenuTest, TheARPanelFollowsTheMenuAndTheLinkOpensTheCardPage) {
    auto recording = std::make_unique<RecordingBrowser>();
    RecordingBrowser& browser = *recording;
    engine.services().setBrowser(std::move(recording));
    load();
    EXPECT_TRUE(main->arpanel->activeSelf());
    main->gameObject().setActive(false);
    EXPECT_FALSE(main->arpanel->activeSelf());
    main->gameObject().setActive(true);
    EXPECT_TRUE(main->arpanel->activeSelf());
    main->openlink();
    ASSERT_EQ(browser.opened.size(), 1u);
    // Just the scheme and the page name are fixed here, so the host may change without touching
    // the test.
    EXPECT_TRUE(browser.opened[0].starts_with("https://"));
    EXPECT_TRUE(browser.opened[0].ends_with("/brindle.html"));
}

}  // namespace
}  // namespace brindle::testing
