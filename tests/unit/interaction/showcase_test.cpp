// The showcase on a scene built in code: the target's found and lost handling, the carousel's
// wrap-around both ways with its single created object, title and link pictures, the link of the
// current template, and the drag and pinch rates and bounds on objEdit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ar_cards/main_control.hpp"
#include "interaction/image_tracker_showcase.hpp"
#include "interaction/register_interaction.hpp"
#include "interaction/showcase_module.hpp"
#include "platform/builtin_classes.hpp"
#include "platform/class_registry.hpp"
#include "platform/renderer.hpp"
#include "platform/ui_image.hpp"
#include "shell/register_shell.hpp"
#include "shell/scene_links.hpp"
#include "touch_scene.hpp"

namespace brindle {
namespace {

using testing::TouchScene;

// Three is enough to tell the directions apart: from index 0, next gives 1 and prev gives 2.
constexpr int kTemplates = 3;

// A different address for each template, so a link shows which template it came from.
std::string address(int i) {
    return "https://example.org/object/" + std::to_string(i);
}

// The card is the tracked target, with Stage, Edit and Parent nested below it in that order; the
// panel and the logo stand outside it. The pointers into the scene are filled when the builder
// stored in build runs, so they are null until load().
class ShowcaseTest : public TouchScene {
  protected:
    ShowcaseModule* module = nullptr;
    ImageTrackerShowcase* tracker = nullptr;
    ImageTargetBehaviour* target = nullptr;
    GameObject* logo = nullptr;
    GameObject* panel = nullptr;
    GameObject* tap = nullptr;
    AudioSource* music = nullptr;
    Transform* parent = nullptr;
    Transform* edit = nullptr;
    // Not owned: the engine's services hold the browser after SetUp.
    RecordingBrowser* browser = nullptr;
    // Kept so that tests can compare the shown pictures by identity, not by looks.
    std::vector<std::shared_ptr<Sprite>> titles, links;

    void SetUp() override {
        // Copies of the templates are made through the application's class registry.
        registerBuiltinClasses(ClassRegistry::instance());
        registerShellClasses(ClassRegistry::instance());
        registerInteractionClasses(ClassRegistry::instance());
        auto b = std::make_unique<RecordingBrowser>();
        // The plain pointer has to be taken before the move, which leaves b null.
        browser = b.get();
        engine.services().setBrowser(std::move(b));
        for (int i = 0; i < kTemplates; ++i) {
            titles.push_back(Sprite::create(std::make_shared<Texture2D>(8, 2)));
            links.push_back(Sprite::create(std::make_shared<Texture2D>(2, 2)));
        }
        // The builder captures this and refers to the members, so it must not outlive the fixture.
        build = [this](Scene& s) {
            GameObject& hub = s.createObject("MainControl");
            hub.addComponent<MainControl>().clicks = &hub.addComponent<AudioSource>();
            logo = &s.createObject("logo");
            GameObject& templates = s.createObject("Templates");
            std::vector<Ref<GameObject>> originals;
            for (int i = 0; i < kTemplates; ++i) {
                GameObject& t = s.createObject("Object" + std::to_string(i), &templates.transform());
                t.addComponent<objectLink>().linkStore = address(i);
                // A renderer in each template gives the copies under the target something for the
                // found and lost handling to switch.
                s.createObject("Body", &t.transform()).addComponent<MeshRenderer>();
                originals.push_back(&t);
            }
            // Switching off the holder hides the originals while leaving the templates' own active
            // flags as they were.
            templates.setActive(false);

            GameObject& card = s.createObject("ShowCase");
            target = &card.addComponent<ImageTargetBehaviour>();
            music = &card.addComponent<AudioSource>();
            GameObject& stage = s.createObject("Stage", &card.transform());
            edit = &s.createObject("Edit", &stage.transform()).transform();
            parent = &s.createObject("Parent", edit).transform();

            // The panel is a root object, so it isn't reached by a walk through the target's
            // children and has to be handed to the tracker.
            panel = &s.createObject("Panel");
            tracker = &card.addComponent<ImageTrackerShowcase>();
            tracker->Panel = panel;
            tracker->AS = music;
            module = &panel->addComponent<ShowcaseModule>();
            module->ObjectCreate = originals;
            // Runs parallel to ObjectCreate, as do the title and link pictures. The false in the
            // middle is why the tap hint is hidden at index 1 in the carousel test.
            module->istapavailables = {true, false, true};
            module->titleImage = titles;
            module->buttonImage = links;
            module->ParentObject = parent;
            module->objEdit = edit;
            module->minsize = 0.5f;
            module->maxsize = 2.0f;
            tap = &s.createObject("Tap", &panel->transform());
            module->UITap = tap;
            module->titleHeader = &s.createObject("Title", &panel->transform()).addComponent<ui::Image>();
            module->btnLink = &s.createObject("Link", &panel->transform()).addComponent<ui::Image>();
        };
        load();
        // Tests start with the target found and, after one frame, the first template's copy on
        // show.
        target->setTracked(true);
        frame();
    }

    // The one object under ParentObject, or how many there are.
    std::string shownName() const {
        // A count other than one comes back as text such as "2 objects", so a failed comparison
        // prints it, and child(0) is not asked for when there is no child.
        if (parent->childCount() != 1) return std::to_string(parent->childCount()) + " objects";
        return parent->child(0).gameObject().name();
    }
};

TEST_F(ShowcaseTest, TheCarouselWrapsAroundBothWaysWithOneObjectAndItsPictures) {
    ASSERT_EQ(shownName(), "Object0");
    struct Step {
        const char* press;
        int index;
        bool tap;
    };
    // The third step goes from 2 round to 0 and the fourth from 0 back to 2; the others are plain
    // steps.
    const std::vector<Step> steps{{"next", 1, false}, {"next", 2, true},  {"next", 0, true},
                                  {"prev", 2, true},  {"prev", 1, false}, {"prev", 0, true}};
    for (const Step& s : steps) {
        if (std::string(s.press) == "next")
            module->NextObject();
        else
            module->PrevObject();
        // The new copy is made at once but the old one is still there until the frame ends, so
        // code running between the two sees both children.
        EXPECT_EQ(parent->childCount(), 2) << "the old object goes at the end of the frame";
        frame();
        EXPECT_EQ(module->currentIndex(), s.index) << s.press;
        EXPECT_EQ(shownName(), "Object" + std::to_string(s.index)) << s.press;
        EXPECT_EQ(module->titleHeader->sprite(), titles[static_cast<size_t>(s.index)]);
        EXPECT_EQ(module->btnLink->sprite(), links[static_cast<size_t>(s.index)]);
        EXPECT_EQ(tap->activeSelf(), s.tap);
        EXPECT_EQ(parent->child(0).localScale(), (Vec3{1, 1, 1}));
    }
}

TEST_F(ShowcaseTest, TheLinkIsTheCurrentTemplatesAddress) {
    // Moving on first matters: at index 0 a link that was stuck on the first template would pass
    // as well.
    module->NextObject();
    frame();
    module->OpenLink();
    ASSERT_EQ(browser->opened.size(), 1u);
    EXPECT_EQ(browser->opened[0], address(1));
}

TEST_F(ShowcaseTest, LosingAndFindingTheTargetSwapsItsContentWithTheLogo) {
    // Stage is the card's first child, as built in SetUp.
    Transform& stage = target->transform().child(0);
    struct Case {
        bool found;
    };
    // SetUp leaves the target found, so starting with lost makes each case a real change of state.
    for (const Case c : {Case{false}, Case{true}, Case{false}}) {
        target->setTracked(c.found);
        EXPECT_EQ(panel->activeSelf(), c.found);
        EXPECT_EQ(stage.gameObject().activeSelf(), c.found);
        EXPECT_EQ(logo->activeSelf(), !c.found);
        EXPECT_EQ(music->enabled(), !c.found) << "the scene's sound is silenced while the showcase shows";
        // While the target is lost the stage is inactive, so inactive children have to be included
        // for the loop to reach the renderers below it.
        for (Renderer* r : target->gameObject().getComponentsInChildren<Renderer>(true))
            EXPECT_EQ(r->enabled(), c.found);
    }
}

// The angle is minus half the horizontal distance: 100 pixels to the right give -50 degrees, and
// 40 to the left give 20. In the last case the finger also climbs 500 pixels, but only its 50 to
// the right count, giving -25.
TEST_F(ShowcaseTest, ADragTurnsObjEditHalfADegreePerPixelAboutTheChosenAxisAnywhere) {
    struct Case {
        ShowcaseModule::Axis axis;
        Vec2 from, to;
        Vec3 euler;
    };
    const std::vector<Case> cases{
        {ShowcaseModule::Axis::y, {300, 400}, {400, 400}, {0, -50, 0}},
        {ShowcaseModule::Axis::x, {300, 400}, {340, 400}, {-20, 0, 0}},
        {ShowcaseModule::Axis::z, {400, 400}, {360, 400}, {0, 0, 20}},
        // Over the interface's side column and straight up: no area test, and only x counts.
        {ShowcaseModule::Axis::y, {1200, 100}, {1250, 600}, {0, -25, 0}},
    };
    for (const Case& c : cases) {
        // Turns add up from drag to drag, so each case has to start from zero.
        edit->setLocalEulerAngles({0, 0, 0});
        module->axis = c.axis;
        drag(c.from, c.to);
        // Measures the angle between the two rotations, because one rotation can be written as
        // different Euler angles, such as -50 and 310.
        EXPECT_NEAR(Quat::angle(Quat::euler(c.euler), edit->localRotation()), 0, 1e-2) << c.to.x;
    }
}

TEST_F(ShowcaseTest, APinchOnA1080PixelScreenGrowsHalfAUnitPer108PixelsWithinTheBounds) {
    // The expected scales below hold for this width, so it is set before the first pinch.
    engine.screen().width = 1080;
    struct Case {
        float start, from, to, scale;
    };
    // The change is 0.5 * pixels / 108, then held between minsize and maxsize. Closing by 108 from
    // 1.0 lands on the lower bound itself. Spreading by 216 from 1.8 would give 2.8 and stops at
    // 2, and closing by 316 from 0.7 would go below zero and stops at 0.5.
    const std::vector<Case> cases{
        {1.0f, 200, 308, 1.5f},
        {1.0f, 308, 200, 0.5f},
        {1.8f, 200, 416, 2.0f},
        {0.7f, 416, 100, 0.5f},
    };
    for (const Case& c : cases) {
        edit->setLocalScale({c.start, c.start, c.start});
        pinch(c.from, c.to);
        EXPECT_NEAR(edit->localScale().x, c.scale, 1e-4) << c.start << ": " << c.from << " -> " << c.to;
        EXPECT_EQ(edit->localScale().y, edit->localScale().x);
    }
}

}  // namespace
}  // namespace brindle
