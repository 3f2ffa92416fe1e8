/*
 * Plays keyed clips on a small object tree and runs a state machine, advancing both with fixed
 * engine steps. The fixture builds the tree in its scene and keeps pointers into it. One group of
 * tests follows a clip from play() to its last pose, another feeds malformed clips to the parser,
 * and the last one drives an Animator through its parameters alone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation.hpp"
#include "platform/animator.hpp"
#include "scene_fixture.hpp"

namespace brindle {
namespace {

// Parses a clip that is expected to be valid. A refusal fails the test with the parser's message
// and gives a null pointer.
std::shared_ptr<AnimationClip> clipFrom(const char* text) {
    auto r = AnimationClip::fromJson(nlohmann::json::parse(text));
    EXPECT_TRUE(r.ok()) << r.error().message;
    return r ? std::move(r).value() : nullptr;
}

// A key is a time followed by x, y and z. Body rises from 0 to 2 over one second, while the head
// grows from 1 to 2 in the first half and has no key after that.
const char* kAnim2 = R"({"name": "anim2", "length": 1, "wrap": "once", "tracks": [
    {"path": "Body", "property": "localPosition", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]},
    {"path": "Body/Head", "property": "localScale", "keys": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}]})";

class AnimationObjects : public testing::SceneFixture {
  protected:
    void SetUp() override {
        load([this](Scene& s) {
            auto& root = s.createObject("Model");
            // Track paths start below the object that carries the Animation, so these names and
            // this nesting must match Body and Body/Head in kAnim2.
            body = &s.createObject("Body", &root.transform()).transform();
            head = &s.createObject("Head", body).transform();
            animation = &root.addComponent<Animation>();
            // Playback has to begin at play(), or the times in the tests would be off.
            animation->setPlayAutomatically(false);
            animation->addClip(clipFrom(kAnim2));
            animator = &s.createObject("Recorder").addComponent<Animator>();
        });
    }
    // These point to objects of the loaded scene and do not own them.
    Transform* body = nullptr;
    Transform* head = nullptr;
    Animation* animation = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimationObjects, PlayingAClipByNameMovesTheChildrenAtTheKeyedTimes) {
    ASSERT_TRUE(animation->play("anim2"));
    EXPECT_TRUE(animation->isPlaying("anim2"));
    // The values after each step of 0.25 s. The first step gives the body 2 * 0.25 = 0.5 and the
    // head 1 + 0.25 / 0.5 = 1.5; from 0.5 s on the head keeps its last key.
    struct Step {
        float bodyY;
        float headScale;
    } expected[] = {{0.5f, 1.5f}, {1.0f, 2.0f}, {1.5f, 2.0f}, {2.0f, 2.0f}};
    for (const Step& e : expected) {
        engine.step(0.25);
        EXPECT_FLOAT_EQ(body->localPosition().y, e.bodyY);
        EXPECT_FLOAT_EQ(head->localScale().x, e.headScale);
    }
    EXPECT_FALSE(animation->isPlaying()) << "a clip that plays once stops at its end";
    engine.step(0.25);
    EXPECT_FLOAT_EQ(body->localPosition().y, 2.0f) << "the last pose stays";
}

TEST_F(AnimationObjects, AnUnknownClipNameIsRefused) {
    EXPECT_FALSE(animation->play("anim3"));
    EXPECT_FALSE(animation->isPlaying());
    // Adding a clip does not make it the default, so play() without a name has nothing to start.
    EXPECT_FALSE(animation->play()) << "no default clip";
}

TEST_F(AnimationObjects, BadClipFilesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"tracks": []})", "length"},
        {R"({"length": 1, "wrap": "sometimes"})", "wrap"},
        {R"({"length": 1, "tracks": [{"property": "colour", "keys": [[0, 1, 1, 1]]}]})", "track 0"},
        {R"({"length": 1, "tracks": [{"property": "localScale", "keys": [[1, 0, 0, 0], [0, 1, 1, 1]]}]})",
         "increasing"},
    };
    for (const Case& c : cases) {
        // The texts are well-formed JSON, so the refusal comes from the clip's own checks.
        auto r = AnimationClip::fromJson(nlohmann::json::parse(c.json));
        EXPECT_FALSE(r.ok()) << c.json;
        EXPECT_NE(r.error().message.find(c.error), std::string::npos) << r.error().message;
    }
}

TEST_F(AnimationObjects, AnAnimatorTriggerChangesStateOnceAndBoolsHoldIt) {
    auto r =
        AnimatorController::fromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "rec", "type": "bool"}, {"name": "flash", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "Flash"}, {"name": "Recording"}],
        "transitions": [
            {"from": "Idle", "to": "Flash", "conditions": [{"parameter": "flash"}]},
            {"from": "Flash", "to": "Idle", "conditions": [{"parameter": "rec", "is": false}]},
            {"from": "any", "to": "Recording", "conditions": [{"parameter": "rec", "is": true}]}]})"),
                                     [](const nlohmann::json&) -> Result<std::shared_ptr<AnimationClip>> {
                                         // None of the states names a clip, so this loader's error
                                         // must not make the controller fail.
                                         return Error{"no clips to load"};
                                     });
    ASSERT_TRUE(r.ok()) << r.error().message;
    animator->setController(r.value());
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->setTrigger("flash");
    // One step makes one transition. The way back to Idle is open already, since rec is false, yet
    // it is taken in the next step.
    engine.step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Flash");
    EXPECT_FALSE(animator->getBool("flash")) << "the transition used the trigger up";
    engine.step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    engine.step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "no trigger, no flash";

    // The transition from any leads to Recording without passing through Flash.
    animator->setBool("rec", true);
    engine.step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Recording");
    EXPECT_TRUE(animator->getBool("rec"));
    // Setting an undeclared parameter must not create it.
    animator->setBool("missing", true);
    EXPECT_FALSE(animator->getBool("missing"));
}

}  // namespace
}  // namespace brindle
