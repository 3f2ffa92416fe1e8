// The story player's board on the engine's defaults, with clips already opened: the countdown and
// progress texts, board positions from story names, one story at a time, a story whose clip is
// not open, and the mark shown once after a language change.
#include "remote/story_telling.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/texture.hpp"
#include "remote/popup_language_choice.hpp"

namespace brindle {
namespace {

// Fractions are cut, not rounded: 75.9 becomes 75 seconds, shown as 01:15. Time below zero shows
// as 00:00, and 3725 seconds, which is 62 minutes and 5 seconds, shows as 02:05 because full hours
// are left out.
TEST(StoryTexts, TheCountdownShowsWholeMinutesAndSecondsOfTheTimeLeft) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{75.9f, "Time left : 01:15"}, Case{60.0f, "Time left : 01:00"},
                          Case{59.99f, "Time left : 00:59"}, Case{0.4f, "Time left : 00:00"},
                          Case{-0.2f, "Time left : 00:00"}, Case{3725.0f, "Time left : 02:05"}})
        EXPECT_EQ(StoryTelling::timeLeftText(c.seconds), c.text) << c.seconds;
}

// 0.999 is 99.9 percent and shows as 99, so 100% doesn't appear before the download is complete.
TEST(StoryTexts, TheDownloadPercentageIsTruncated) {
    EXPECT_EQ(StoryTelling::progressText(0), "downloading ... 0%");
    EXPECT_EQ(StoryTelling::progressText(0.999f), "downloading ... 99%");
    EXPECT_EQ(StoryTelling::progressText(1), "downloading ... 100%");
}

// 0 means the name gives no position. The number may end at a second underscore or at the end of
// the name. An empty part, a leading zero, a sign, letters or a number too large for an int all
// give 0.
TEST(StoryNames, TheBoardPositionIsTheDecimalAfterTheFirstUnderscore) {
    struct Case {
        const char* name;
        int position;
    };
    for (const Case& c : {Case{"story_3_bun", 3}, Case{"story_6", 6}, Case{"story_12_big", 12},
                          Case{"_2_", 2}, Case{"story", 0}, Case{"story__bun", 0}, Case{"story_03_bun", 0},
                          Case{"story_x_bun", 0}, Case{"story_-1_bun", 0}, Case{"story_99999999999_bun", 0}})
        EXPECT_EQ(StoryTelling::boardPosition(c.name), c.position) << c.name;
}

// Stands in for the language popup. It sits on the same object as the player but is not assigned
// to it, unlike the source, the text line and the icons.
class LanguageChoice final : public Component, public PopupLanguageChoice {
  public:
    bool applied = false;
    bool languageAppliedFromPopup() const override { return applied; }
};

class StoryBoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These are static and survive from one test to the next, so they are reset before the
        // scene is built.
        StoryTelling::storyread = false;
        StoryTelling::ReadPos = 0;
        StoryTelling::checkedid = 1;  // nothing stored to open
        engine.scenes().setBuildList({"Brindle"});
        engine.scenes().setBuilder([this](Scene& s) {
            GameObject& main = s.createObject("MainControl");
            source = &main.addComponent<AudioSource>();
            choice = &main.addComponent<LanguageChoice>();
            GameObject& lineObject = s.createObject("NowPlaying");
            line = &lineObject.addComponent<ui::Text>();
            // The icon has to be the first child of the first child of the text line, matching the
            // nesting under the story buttons.
            GameObject& control = s.createObject("Pause", &lineObject.transform());
            s.createObject("Icon", &control.transform()).addComponent<ui::Image>().setSprite(play);
            mark = &s.createObject("tandaobj");
            mark->setActive(false);
            story = &main.addComponent<StoryTelling>();
            story->_audioSourceStoryTelling = source;
            story->txtLoader = line;
            story->ply = play;
            story->stp = pause;
            story->tandaobject = mark;
            // The background clip comes first, followed by clips for two of the three stories.
            // Story 3 has a button but no clip, which is the case of a story that is not open.
            story->listClip = {background, AudioClip::makeSilent("story_1_a", 75.9),
                               AudioClip::makeSilent("story_2_b", 30.0)};
            for (const char* name : {"story_1_a", "story_2_b", "story_3_c"}) {
                GameObject& button = s.createObject(name);
                story->BtnboardStory.push_back(&button.addComponent<ui::Button>());
                GameObject& playControl = s.createObject("Play", &button.transform());
                s.createObject("Icon", &playControl.transform()).addComponent<ui::Image>().setSprite(play);
            }
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("Brindle"));
        // Runs one frame so that the test bodies begin on a board that has already been stepped.
        engine.step(1.0 / 60);
    }
    static std::shared_ptr<Sprite> icon(const char* name) {
        auto sprite = Sprite::create(std::make_shared<Texture2D>(2, 2));
        sprite->setName(name);
        return sprite;
    }
    // k counts from 0 while PlayAudio counts from 1, so story 1 is buttonIcon(0). The walk relies
    // on the Play and Icon nesting made in SetUp.
    const Sprite* buttonIcon(int k) {
        return story->BtnboardStory[static_cast<size_t>(k)]
            ->transform()
            .child(0)
            .child(0)
            .gameObject()
            .getComponent<ui::Image>()
            ->sprite()
            .get();
    }
    std::vector<const Sprite*> icons() { return {buttonIcon(0), buttonIcon(1), buttonIcon(2)}; }

    Engine engine;
    // Initialized before SetUp runs, so the scene builder can use it. Tests compare sprites by
    // address, which works because the board shares these two objects.
    std::shared_ptr<Sprite> play = icon(StoryTelling::kPlayIcon);
    std::shared_ptr<Sprite> pause = icon(StoryTelling::kPauseIcon);
    std::shared_ptr<AudioClip> background = AudioClip::makeSilent("background", 2.0);
    // This and the pointers below refer to parts owned by the scene and are filled in by the
    // builder.
    StoryTelling* story = nullptr;
    AudioSource* source = nullptr;
    LanguageChoice* choice = nullptr;
    ui::Text* line = nullptr;
    GameObject* mark = nullptr;
};

TEST_F(StoryBoardTest, AStoryOf75Point9SecondsStartsAt0115AndASecondStoryTakesOverTheSource) {
    story->PlayAudio(1);
    // One frame takes about 0.017 seconds off 75.9, which still shows as 01:15.
    engine.step(1.0 / 60);
    EXPECT_EQ(line->text(), "Time left : 01:15");
    EXPECT_EQ(icons(), (std::vector<const Sprite*>{pause.get(), play.get(), play.get()}));

    // Story 1 is not stopped first: starting another story must itself return the old icon to play
    // and change the clip.
    story->PlayAudio(2);
    EXPECT_EQ(source->clip()->name(), "story_2_b");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(StoryTelling::ReadPos, 2);
    EXPECT_EQ(icons(), (std::vector<const Sprite*>{play.get(), pause.get(), play.get()}));

    // Its own play control again stops it: the background clip loops on the source.
    story->PlayAudio(2);
    EXPECT_FALSE(StoryTelling::storyread);
    EXPECT_EQ(source->clip(), background);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(buttonIcon(1), play.get());
    EXPECT_FALSE(line->gameObject().activeSelf());
}

TEST_F(StoryBoardTest, AStoryWhoseClipIsNotOpenPlaysNothingThoughTheIconsSwitch) {
    story->PlayAudio(3);
    EXPECT_TRUE(StoryTelling::storyread);
    // The source may have no clip at all here, so the name is read only when there is one.
    EXPECT_NE(source->clip() ? source->clip()->name() : "", "story_3_c");
    EXPECT_FALSE(source->isPlaying());
    // The icon follows the requested position, not the clip, so it shows pause although nothing
    // plays.
    EXPECT_EQ(buttonIcon(2), pause.get());
}

TEST_F(StoryBoardTest, TheMarkShowsOnceAfterALanguageFromThePopupAndTheBoardHidesThePauseControl) {
    story->closemenu();
    EXPECT_FALSE(mark->activeSelf()) << "no language applied yet";
    choice->applied = true;
    story->closemenu();
    EXPECT_TRUE(mark->activeSelf());
    // After this call closemenu no longer shows the mark, even though the choice still reports an
    // applied language.
    story->actipetanda();
    story->closemenu();
    EXPECT_FALSE(mark->activeSelf()) << "shown once";

    story->PlayAudio(1);
    Transform& control = line->transform().child(0);
    // Switched on by hand so that the hiding by actipeicon can be seen. closemenu then brings the
    // control back while the story is still selected.
    control.gameObject().setActive(true);
    story->actipeicon();
    EXPECT_FALSE(control.gameObject().activeSelf());
    story->closemenu();
    EXPECT_TRUE(control.gameObject().activeSelf());
}

}  // namespace
}  // namespace brindle
