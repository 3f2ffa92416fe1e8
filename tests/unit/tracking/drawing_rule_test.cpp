// The drawing rule through scripted tracking: a found character is drawn at a predicted pose for
// at most three camera frames, then hidden until its card is seen again, never drawn at a stale
// pose, and the card's found and lost events stay the tracker's.
#include "desktop/bindings/tracking/drawing_rule.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "desktop/bindings/tracking/scripted_tracking.hpp"
#include "platform/collider.hpp"
#include "platform/engine.hpp"
#include "platform/image_target.hpp"
#include "platform/renderer.hpp"
#include "platform/scene.hpp"

namespace brindle::tracking {
namespace {

struct SightingCase {
    const char* name;
    std::string sightings;  // one per camera frame: S seen, P predicted, L lost
    std::string drawn;      // expected per frame: 1 drawn, 0 hidden
    int lostEvents;
};

void PrintTo(const SightingCase& c, std::ostream* out) {
    *out << c.sightings;
}

class DrawingRuleTest : public ::testing::TestWithParam<SightingCase> {
  protected:
    void SetUp() override {
        engine.scenes().setBuildList({"s"});
        engine.scenes().setBuilder([this](Scene& s) {
            GameObject& cam = s.createObject("ARCamera");
            cam.setTag(kMainCameraTag);
            cam.addComponent<Camera>();
            target = &s.createObject("Card_Astronaut").addComponent<ImageTargetBehaviour>();
            target->onTargetLost.addListener([this] { ++lost; });
            GameObject& figure = s.createObject("Figure", &target->transform());
            figure.addComponent<MeshRenderer>();
            collider = &figure.addComponent<BoxCollider>();
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("s"));
        renderer = target->gameObject().getComponentsInChildren<Renderer>(true).front();
    }
    // Each frame's pose is its own: the card 20 cm ahead plus a centimetre per frame.
    static ScriptedSighting poseOf(int frame) {
        return {facingCamera(0.2f + 0.01f * static_cast<float>(frame))};
    }

    Engine engine;
    ImageTargetBehaviour* target = nullptr;
    Renderer* renderer = nullptr;
    Collider* collider = nullptr;
    int lost = 0;
};

TEST_P(DrawingRuleTest, DrawsAtMostThreePredictedFramesAndNeverAStalePose) {
    const SightingCase& c = GetParam();
    ScriptedTracker tracker;
    int lastDrawn = -1;
    for (int frame = 0; frame < static_cast<int>(c.sightings.size()); ++frame) {
        const char s = c.sightings[static_cast<size_t>(frame)];
        const Sighting sighting = s == 'S' ? Sighting::Seen : s == 'P' ? Sighting::Predicted : Sighting::Lost;
        ASSERT_EQ(tracker.report("Card_Astronaut", sighting, poseOf(frame)), 1);
        const bool drawn = c.drawn[static_cast<size_t>(frame)] == '1';
        EXPECT_EQ(target->isTracked(), sighting != Sighting::Lost) << "frame " << frame;
        EXPECT_EQ(renderer->enabled(), drawn) << "frame " << frame;
        EXPECT_EQ(collider->enabled(), drawn) << "frame " << frame;
        if (drawn) lastDrawn = frame;
        if (lastDrawn >= 0) {
            EXPECT_NEAR(target->transform().position().z, poseOf(lastDrawn).pose.position.z, 1e-6f)
                << "frame " << frame << ": placed at a pose it is not drawn at";
        }
    }
    EXPECT_EQ(lost, c.lostEvents) << "found and lost follow the tracker, not the drawing";
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DrawingRuleTest,
    ::testing::Values(SightingCase{"CoastingHidesAfterThreeFrames", "SPPPPPS", "1111001", 0},
                      SightingCase{"ALossHidesAtOnce", "SSL", "110", 1},
                      SightingCase{"PredictionsAfterALossNeverShow", "SLPPS", "10001", 1},
                      SightingCase{"ASightingRestartsTheCount", "SPPPSPPPP", "111111110", 0},
                      SightingCase{"NeverSeenIsNeverDrawn", "PPP", "000", 0}),
    [](const ::testing::TestParamInfo<SightingCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brindle::tracking
