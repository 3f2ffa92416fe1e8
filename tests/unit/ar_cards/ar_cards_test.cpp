/*
 * Plays card sightings and menu choices against the hand-built scene of ArSceneTest and checks
 * what a user would see and hear. Sightings go in through image targets and choices through
 * MainControl and menuInfo; results are read from model parents, renderers, audio sources and
 * panel texts. A scene test must call load() before it touches mc, info or narration, since
 * loading fills those pointers. Settings and static flags outlive a load, so a test can reload to
 * see what was stored. Panel texts and narration arrive later than the choice, so the clock is
 * stepped with wait() before they are read.
 */
#include <gtest/gtest.h>

#include "ar_cards/content_location.hpp"
#include "ar_scene_fixture.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/screen.hpp"

namespace brindle::testing {
namespace {

TEST_F(ArSceneTest, AtSceneStartEveryModelIsHiddenAndTheLogoShown) {
    load();
    for (int i = 0; i < kCount; ++i) EXPECT_FALSE(shown(i)) << i;
    EXPECT_TRUE(GameObject::find("logo")->activeSelf());
}

TEST_F(ArSceneTest, AFoundCardShowsItsModelOnEitherHolderAndSpeaksItsName) {
    load();
    for (bool turned : {false, true}) {
        // The turn happens while card 3 is not tracked, so on the second pass the model already
        // hangs under child 1 when the card is found.
        if (turned) mc->rotate90degree();
        ImageTargetBehaviour::setTrackedByName("Card_3", true);
        EXPECT_TRUE(shown(3)) << turned;
        EXPECT_EQ(model(3).parent(), &card(3).child(turned ? 1 : 0)) << turned;
        EXPECT_TRUE(spokenName(3).isPlaying()) << turned;
        // A neighbour is checked too, so that showing models by a wrong index, or all at once,
        // would fail.
        EXPECT_FALSE(shown(4));
        ImageTargetBehaviour::setTrackedByName("Card_3", false);
        EXPECT_FALSE(shown(3)) << turned;
    }
}

TEST_F(ArSceneTest, LosingACardStopsTheNarrationOnlyInEnglishAndTurki) {
    const struct {
        const char* language;
        bool stops;
    } cases[] = {
        {"english", true}, {"turki", true}, {"english_uk", false}, {"japanese", false}, {"arabic", false}};
    for (const auto& c : cases) {
        load(c.language);
        target(0).setTracked(true);
        // The narration is started by hand and no frame is stepped, so losing the card is the one
        // thing that can stop it before the check. Its clip lasts 20 s and cannot run out here.
        narration->AS->setClip(descriptions[0]);
        narration->AS->play();
        target(0).setTracked(false);
        EXPECT_EQ(narration->AS->isPlaying(), !c.stops) << c.language;
    }
}

TEST_F(ArSceneTest, OnlyANameWithCapitalisedCardIsACardTarget) {
    load();
    const struct {
        const char* name;
        bool card;
    } cases[] = {{"Card_Astronaut", true},
                 {"MyCardX", true},
                 {"card_astronaut", false},
                 {"CARD", false},
                 {"Page", false}};
    for (const auto& c : cases) {
        // Renaming the object after loading is enough because isCardTarget() goes by the name at
        // the time of the call. The match is case-sensitive and may sit inside the name: "MyCardX"
        // passes, "CARD" does not.
        card(5).gameObject().setName(c.name);
        EXPECT_EQ(card(5).gameObject().getComponent<ImageTracker>()->isCardTarget(), c.card) << c.name;
    }
}

TEST_F(ArSceneTest, ChoosingCharacterSevenInTheLibraryShowsItsPanelSpeaksAndNarrates) {
    load("english");
    mc->ActiveInteractiveMenu(7);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(model(i).parent(), &mc->galeryParentList->child(i)) << i;
        EXPECT_TRUE(shown(i)) << i;
        // The models are all shown in their slots, but of the information objects just the chosen
        // one is active.
        EXPECT_EQ(mc->info3D[static_cast<size_t>(i)]->activeSelf(), i == 7) << i;
    }
    EXPECT_TRUE(mc->myCamera[0]->activeSelf());
    EXPECT_FALSE(mc->myCamera[1]->activeSelf());
    // Model 0 plays anim2 although character 7 was chosen: this path starts it whatever the
    // choice, unlike PilCharOnLibrary().
    EXPECT_TRUE(model(0).child(0).gameObject().getComponent<Animation>()->isPlaying("anim2"));
    EXPECT_EQ(menuInfo::jobName, "Name 7");
    // Twelve frames: long enough for the panel texts and the spoken name, too short for the
    // narration, which has its clip by now but is still silent.
    wait(0.2);
    EXPECT_EQ(panelText({0, 0}).text(), "Name 7");
    EXPECT_EQ(panelText({0, 1, 0}).text(), "Description 7");
    EXPECT_TRUE(spokenName(7).isPlaying());
    EXPECT_FALSE(narration->AS->isPlaying());
    EXPECT_EQ(narration->AS->clip(), descriptions[7]);
    wait(1.0);
    EXPECT_TRUE(narration->AS->isPlaying());
}

TEST_F(ArSceneTest, NarrationPlaysOnlyInTheFourNarratedLanguagesAndNeverWhileMuted) {
    const struct {
        const char* language;
        bool muted;
        bool narrates;
    } cases[] = {{"english", false, true},  {"english_uk", false, true}, {"turki", false, true},
                 {"japanese", false, true}, {"korean", false, false},    {"hebrew", false, false},
                 {"english", true, false}};
    for (const auto& c : cases) {
        load(c.language);
        // The flag is static and keeps its value across loads, so each case sets it, before the
        // choice that would start the narration.
        MenuAR::mutes = c.muted;
        mc->ActiveInteractiveMenu(2);
        // By 1.5 s an allowed narration has begun, and its 20 s clip cannot have ended, so a
        // silent source means it was never started.
        wait(1.5);
        EXPECT_EQ(narration->AS->isPlaying(), c.narrates) << c.language << " muted " << c.muted;
    }
}

// A shaper that marks its output, so a test can tell from the text which route it took: "shaped:"
// for plain shaping, "wrapped:" for wrapping. Just the wrapping calls are recorded, so names that
// go through shape() do not disturb the count.
class RecordingShaper final : public RtlShaper {
  public:
    std::string shape(std::string_view t, RtlDigits, bool) override { return "shaped:" + std::string(t); }
    std::string shapeWrapped(std::string_view t, float width, const ui::TextStyle& style, RtlDigits digits,
                             bool rtl) override {
        // Both conditions are folded into one flag: it is true only for Western digits together
        // with right-to-left.
        calls.push_back({width, style.fontSize, digits == RtlDigits::Western && rtl});
        return "wrapped:" + std::string(t);
    }
    struct Call {
        float width;
        int fontSize;
        bool westernRightToLeft;
    };
    std::vector<Call> calls;
};

TEST_F(ArSceneTest, RightToLeftDescriptionsAreShapedAndWrappedWithTheFontSizeFromTheScreenHeight) {
    auto recording = std::make_unique<RecordingShaper>();
    // The reference is taken before ownership moves to the services. Moving the unique_ptr leaves
    // the shaper itself in place, so the reference stays good while the services keep it.
    RecordingShaper& shaper = *recording;
    engine.services().setRtl(std::move(recording));
    // The height fixes the font size expected below: 20, a fiftieth of 1000.
    engine.screen().height = 1000;
    for (const char* language : {"arabic", "persian", "hebrew", "english", "korean"}) {
        shaper.calls.clear();
        load(language);
        mc->ActiveInteractiveMenu(4);
        wait(0.2);
        const bool rtl = MainControl::isRightToLeft(language);
        EXPECT_EQ(menuInfo::infoData, (rtl ? "wrapped:" : "") + std::string("Description 4")) << language;
        EXPECT_EQ(panelText({0, 1, 0}).text(), menuInfo::infoData) << language;
        // An assertion rather than an expectation, because calls[0] is read next and must exist.
        ASSERT_EQ(shaper.calls.size(), rtl ? 1u : 0u) << language;
        if (!rtl) continue;
        EXPECT_FLOAT_EQ(shaper.calls[0].width, 300.0f);
        EXPECT_EQ(shaper.calls[0].fontSize, 20);
        EXPECT_TRUE(shaper.calls[0].westernRightToLeft);
        EXPECT_EQ(info->deskripsiStyle.fontSize, 20);
    }
}

TEST_F(ArSceneTest, TheNarrationButtonStoresItsStateUnderMuteDesc) {
    load();
    EXPECT_TRUE(narration->child->activeSelf()) << "no stored state: muted";
    EXPECT_TRUE(narration->AS->mute());
    narration->SoundDescMute();  // nothing plays: always unmutes
    EXPECT_EQ(SettingsStore::current().getString("muteDesc"), "false");
    EXPECT_FALSE(narration->child->activeSelf());
    narration->AS->setClip(descriptions[0]);
    narration->AS->play();
    // The same call as before now goes the other way, because a clip is running unmuted.
    narration->SoundDescMute();  // audible narration: mutes
    EXPECT_EQ(SettingsStore::current().getString("muteDesc"), "true");
    EXPECT_TRUE(narration->child->activeSelf());
    EXPECT_TRUE(narration->AS->mute());
    // The value is written straight to the store, so the reload shows that the state is read back
    // from there at scene start.
    SettingsStore::current().setString("muteDesc", "false");
    load();
    EXPECT_FALSE(narration->AS->mute());
    EXPECT_FALSE(narration->child->activeSelf());
}

TEST_F(ArSceneTest, InTurkiThePanelTitleIsBoldAndEveryPanelTextUsesFontOne) {
    // English between the two Turki rounds shows that bold and the second font do not stick.
    for (const char* language : {"turki", "english", "turki"}) {
        load(language);
        const bool turki = std::string(language) == "turki";
        // Switching the object off and on makes the panel go through being enabled once more, now
        // that the scene is complete.
        info->gameObject().setActive(false);
        info->gameObject().setActive(true);
        const auto& expected = fonts->fonts[turki ? 1 : 0];
        EXPECT_EQ(panelText({0, 0}).fontStyle(), turki ? ui::FontStyle::Bold : ui::FontStyle::Normal)
            << language;
        // The paths lead to title, description text, heading and footnote, in that order.
        for (auto path : {std::initializer_list<int>{0, 0}, {0, 1, 0}, {0, 2}, {0, 3}})
            EXPECT_EQ(panelText(path).font(), expected) << language;
        EXPECT_EQ(info->deskripsiStyle.font, expected) << language;
    }
}

TEST_F(ArSceneTest, RotatingTwicePutsTheModelsBackUprightWithDoubledHolders) {
    load();
    mc->rotate90degree();
    EXPECT_TRUE(mc->rotated);
    EXPECT_EQ(model(9).parent(), &card(9).child(1));
    // Each turn is checked on the holder the models have just left: child 0 after the first, child
    // 1 after the second.
    EXPECT_EQ(card(9).child(0).localScale().x, 2.0f);
    mc->rotate90degree();
    EXPECT_FALSE(mc->rotated);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(model(i).parent(), &card(i).child(0)) << i;
        EXPECT_EQ(card(i).child(1).localScale().y, 2.0f) << i;
    }
}

TEST_F(ArSceneTest, OnAnIPadTheARVRObjectIsInactiveFromTheStart) {
    for (const char* device : {"iPad8,1", "Pixel 7", "Desktop"}) {
        deviceModel = {device};
        load();
        GameObject* arvr = nullptr;
        // The walk also reaches inactive objects, which the iPad case needs.
        scene().forEachObject([&](GameObject& go) {
            if (go.name() == "ARVR") arvr = &go;
        });
        ASSERT_NE(arvr, nullptr);
        EXPECT_EQ(arvr->activeSelf(), std::string(device).find("iPad") == std::string::npos) << device;
    }
}

TEST_F(ArSceneTest, TheEncyclopediaLinkPassesSpacesUnescaped) {
    load();
    // The name has a space and is set before the choice; the expected address keeps that space as
    // it is.
    mc->occupationList[1] = "Fire fighter";
    info->PilCharOnLibrary(&button(1));
    info->shareInfo();
    ASSERT_EQ(browser->opened.size(), 1u);
    EXPECT_EQ(browser->opened[0], "https://en.wikipedia.org/wiki/Fire fighter");
}

TEST_F(ArSceneTest, ChoosingCharacterZeroInTheLibraryPlaysAnim2AndOthersDoNot) {
    load();
    auto* animation = model(0).child(0).gameObject().getComponent<Animation>();
    info->PilCharOnLibrary(&button(5));
    // Character 5 goes first: once character 0 has started the animation, this check could no
    // longer tell who did.
    EXPECT_FALSE(animation->isPlaying());
    info->PilCharOnLibrary(&button(0));
    EXPECT_TRUE(animation->isPlaying("anim2"));
    EXPECT_TRUE(info->listbarObj->activeSelf());
    EXPECT_EQ(info->listbarObj->transform().parent(), &button(0).transform());
}

TEST_F(ArSceneTest, BackHomePutsTheModelsBackOnTheirCardsHidden) {
    load();
    mc->ActiveInteractiveMenu(1);
    // Made active here so that the check below fails unless backHome() hides it.
    mc->AudioBtnDescription->setActive(true);
    info->backHome();
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(model(i).parent(), &card(i).child(0)) << i;
        EXPECT_FALSE(shown(i)) << i;
    }
    EXPECT_TRUE(mc->myCamera[1]->activeSelf());
    EXPECT_FALSE(mc->myCamera[0]->activeSelf());
    EXPECT_FALSE(mc->AudioBtnDescription->activeSelf());
    EXPECT_TRUE(narration->AS->mute());
}

TEST_F(ArSceneTest, TheInformationFolderFollowsTheRunningPlatform) {
    engine.services().setFiles(std::make_unique<FileSystem>(DataFolders{"", "", "", "/app"}));
    platform = PlatformKind::Android;
    load();
    EXPECT_EQ(mc->thumbTexPath, "/app!/assets/Resources/InfoData/");
    EXPECT_EQ(mc->DefaultPathData, "jar:file:///app!/assets/Resources/InfoData/");
}

TEST(ContentLocation, FollowsThePlatformRule) {
    const struct {
        PlatformKind platform;
        const char* path;
        const char* url;
    } cases[] = {
        {PlatformKind::Android, "/data/app x!/assets/Resources/InfoData/",
         "jar:file:///data/app%20x!/assets/Resources/InfoData/"},
        {PlatformKind::IOS, "/data/app x/Raw/Resources/InfoData/",
         "file:///data/app%20x/Raw/Resources/InfoData/"},
        {PlatformKind::MacPlayer, "/data/app x/Data/StreamingAssets/Resources/InfoData/",
         "file:/data/app x/Data/StreamingAssets/Resources/InfoData/"},
        {PlatformKind::Editor, "/data/app x/StreamingAssets/Resources/InfoData/",
         "file:///data/app x/StreamingAssets/Resources/InfoData/"},
        {PlatformKind::Desktop, "/data/app x/StreamingAssets/Resources/InfoData/",
         "file:///data/app x/StreamingAssets/Resources/InfoData/"},
    };
    for (const auto& c : cases) {
        // The path keeps its space on each platform; the URL turns it into %20 on Android and iOS
        // and leaves it alone elsewhere. The Mac player's URL has a single slash after "file:".
        const ContentLocation l = contentLocation(c.platform, "/data/app x", "Resources/InfoData/");
        EXPECT_EQ(l.path, c.path) << platformKindName(c.platform);
        EXPECT_EQ(l.url, c.url) << platformKindName(c.platform);
    }
    // An existing "%41" is not escaped again, and é becomes two escapes because it is two bytes in
    // UTF-8.
    EXPECT_EQ(escapeUriText("a%41b<\"é"), "a%41b%3C%22%C3%A9");
}

}  // namespace
}  // namespace brindle::testing
