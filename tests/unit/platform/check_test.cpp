// BRINDLE_CHECK, and the runtime's misuse checks: in release builds a misuse is an error line
// and a safe outcome instead of a crash; in debug builds it stops at an assert.
#include <gtest/gtest.h>

#include <functional>

#include "base/log.hpp"
#include "platform/audio_clip.hpp"
#include "platform/check.hpp"
#include "platform/sprite.hpp"
#include "platform/texture.hpp"
#include "probe.hpp"

namespace brindle::testing {
namespace {

using Log = std::vector<std::string>;

// Keeps only error lines, so a test can demand an exact number of them. The earlier sink returns
// in TearDown because the new one captures this fixture.
class CheckTest : public EngineTest {
  protected:
    Log errors;
    LogSink previous;

    void SetUp() override {
        EngineTest::SetUp();
        previous = setLogSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override { setLogSink(previous); }
};

// The condition is a comma expression that counts its own evaluation and then yields index < size.
// Its extra parentheses keep the macro from taking the comma as an argument separator. A failed
// check yields false, which lets the caller leave early.
bool guardedIndex(int index, int size, int& evaluations) {
    if (!BRINDLE_CHECK((++evaluations, index < size), "child index out of range")) return false;
    return true;
}

#ifdef NDEBUG

TEST_F(CheckTest, AFailedCheckLogsItsMessageAndWhereAndYieldsFalse) {
    int evaluations = 0;
    EXPECT_TRUE(guardedIndex(1, 2, evaluations));
    EXPECT_TRUE(errors.empty());
    // The first index past the end: 2 < 2 is false, while 1 < 2 passed above without logging.
    EXPECT_FALSE(guardedIndex(2, 2, evaluations));
    EXPECT_EQ(evaluations, 2);  // the condition once per check
    ASSERT_EQ(errors.size(), 1u);
    const std::string& e = errors[0];
    EXPECT_NE(e.find("child index out of range"), std::string::npos) << e;
    // The colon after the file name shows that a position in the file follows it.
    EXPECT_NE(e.find("check_test.cpp:"), std::string::npos) << e;
    EXPECT_NE(e.find("guardedIndex"), std::string::npos) << e;
}

// One misuse with the error it must log. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct MisuseCase {
    const char* name;
    const char* message;
    // Commits the misuse and reports whether what is left is the safe outcome.
    std::function<bool(Scene&)> misuseLeavesSafeState;
};

class MisuseTest : public CheckTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(MisuseTest, AMisuseIsLoggedAndLeavesASafeState) {
    EXPECT_TRUE(GetParam().misuseLeavesSafeState(scene()));
    frames(1);
    // Exactly one error, counted after a further frame, so damage left behind by the misuse would
    // show up as a second line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().message), std::string::npos) << errors[0];
}

Routine waitsAFrame(bool& resumed) {
    co_await nextFrame();
    resumed = true;
}

const MisuseCase kMisuses[] = {
    MisuseCase{"parent_in_another_scene", "parent must be in the same scene",
               [](Scene& s) {
                   // This scene ends with the lambda, so everything about the foreign parent is
                   // checked before returning. The child must still be created, as a root that can
                   // be found by name.
                   Scene elsewhere("elsewhere", -1);
                   GameObject& foreign = elsewhere.createObject("foreign");
                   GameObject& go = s.createObject("child", &foreign.transform());
                   return go.transform().parent() == nullptr && foreign.transform().childCount() == 0 &&
                          GameObject::find("child") == &go;
               }},
    MisuseCase{"parent_below_itself", "a transform cannot become its own descendant",
               [](Scene& s) {
                   GameObject& top = s.createObject("top");
                   GameObject& below = s.createObject("below", &top.transform());
                   // below already hangs under top, so accepting this would close a loop in the
                   // hierarchy. The request is dropped and both existing links stay as they were.
                   top.transform().setParent(&below.transform());
                   return top.transform().parent() == nullptr &&
                          below.transform().parent() == &top.transform();
               }},
    MisuseCase{"component_added_twice", "a component belongs to one object",
               [](Scene& s) {
                   GameObject& owner = s.createObject("owner");
                   GameObject& other = s.createObject("other");
                   Probe& probe = owner.addComponent<Probe>();
                   // The probe is already owned by its first object, so this unique_ptr is a
                   // second claim on it. The refusal must give up that claim without deleting, or
                   // the probe would be destroyed twice. The same component is returned, still
                   // attached to its owner.
                   Component& result = other.addComponent(std::unique_ptr<Component>(&probe));
                   return &result == &probe && &probe.gameObject() == &owner &&
                          other.getComponent<Probe>() == nullptr;
               }},
    MisuseCase{"transform_destroyed_alone", "a Transform goes with its GameObject",
               [](Scene& s) {
                   Ref<Transform> kept = &s.createObject("kept").transform();
                   destroy(kept.get());
                   // A frame passes so that a delayed destruction would have happened by now. The
                   // one component left is the Transform itself.
                   Engine::current().step(1.0 / 60);
                   return static_cast<bool>(kept) && kept->gameObject().components().size() == 1;
               }},
    MisuseCase{"sprite_without_texture", "a sprite needs a texture",
               [](Scene&) { return Sprite::create(nullptr) == nullptr; }},
    MisuseCase{"texture_of_negative_size", "texture sizes cannot be negative",
               [](Scene&) {
                   // One negative side empties the whole texture: the valid height of 3 becomes 0
                   // too, which agrees with the empty pixel list.
                   Texture2D texture(-4, 3);
                   return texture.width() == 0 && texture.height() == 0 && texture.getPixels32().empty();
               }},
    MisuseCase{"samples_without_channels", "samples need channels and a rate",
               [](Scene&) {
                   auto clip = AudioClip::makeSilent("quiet", 2.0);
                   // Zero channels make the samples meaningless, so they are refused and the clip
                   // stays silent with its former length of 2.0 seconds.
                   clip->setSamples({0.5f, 0.5f}, 0, 44100);
                   return !clip->hasSamples() && clip->length() == 2.0;
               }},
    MisuseCase{"routine_resumed_by_hand", "a routine must be started with Component::startRoutine",
               [](Scene&) {
                   bool resumed = false;
                   Routine r = waitsAFrame(resumed);
                   // Running the body by hand takes it to the co_await, but no component has
                   // started it, so the following step has nothing to wake. It ends up neither
                   // resumed nor done.
                   r.handle().resume();  // not through the scheduler: it waits for good
                   Engine::current().step(1.0 / 60);
                   return !resumed && !r.done();
               }}};

INSTANTIATE_TEST_SUITE_P(Runtime, MisuseTest, ::testing::ValuesIn(kMisuses),
                         [](const auto& param) { return std::string(param.param.name); });

#else

TEST(CheckDeathTest, AFailedCheckStopsAtAnAssertCarryingItsMessage) {
    int evaluations = 0;
    EXPECT_TRUE(guardedIndex(0, 1, evaluations));
    // The death test runs the statement in a child process, so the assert does not end this one
    // and the count here is not raised by it.
    EXPECT_DEATH(guardedIndex(1, 1, evaluations), "child index out of range");
}

#endif

}  // namespace
}  // namespace brindle::testing
