// The virtual desk's scripted sequences move their cards as a hand does: from rest a card gathers
// speed over several frames and slows down again before it rests, so a tracker's motion model
// meets the motion a camera sees, not a jump from rest to full speed in one frame.
#include "desktop/bindings/tracking/desk_sequences.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "vision/testing/procedural_targets.hpp"

namespace brindle::tracking {
namespace {

cv::Point2f centre(const vision::Corners& c) {
    return 0.25f * (c[0] + c[1] + c[2] + c[3]);
}

TEST(DeskSequences, CardsGatherSpeedAndSlowDownOverSeveralFrames) {
    ContentTargets content;
    content.cards = {vision::testing::proceduralCard(0), vision::testing::proceduralCard(1)};
    content.pages = {vision::testing::proceduralPage(0)};
    struct Case {
        DeskSequence sequence;
        const char* name;
        double maxChange;  // of a card's motion from one frame to the next, px a frame
    };
    // At full speed a slot's slide moves a card some 40 to 60 px a frame at 640x480, the push of the
    // hand sequences 50 to 65; from rest to that in one frame, the motion would change by as much.
    const Case cases[] = {{DeskSequence::Tour, "tour", 10.0},
                          {DeskSequence::HeldHand, "held-hand", 12.0},
                          {DeskSequence::TopTour, "top-tour", 6.0},
                          {DeskSequence::Hand, "hand", 8.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = makeDeskSequence(c.sequence, content, {640, 480});
        ASSERT_TRUE(config) << config.error().message;
        vision::VirtualDesk desk(config.value());
        ASSERT_TRUE(desk.open());
        std::map<std::string, std::pair<cv::Point2f, std::optional<cv::Point2f>>> last;  // place, motion
        double worst = 0.0, fastest = 0.0;
        for (int frame = 0; frame < config.value().frameCount; ++frame) {
            for (const vision::TargetTruth& truth : desk.truthAt(frame / config.value().framesPerSecond)) {
                if (truth.visibility == vision::Visibility::NotVisible) {
                    last.erase(truth.name);
                    continue;
                }
                const cv::Point2f place = centre(truth.corners);
                const auto before = last.find(truth.name);
                std::optional<cv::Point2f> motion;
                if (before != last.end()) {
                    motion = place - before->second.first;
                    fastest = std::max(fastest, cv::norm(*motion));
                    if (before->second.second)
                        worst = std::max(worst, cv::norm(*motion - *before->second.second));
                }
                last[truth.name] = {place, motion};
            }
        }
        EXPECT_GT(fastest, 15.0) << "the cards should slide in and out";
        EXPECT_LT(worst, c.maxChange);
    }
}

}  // namespace
}  // namespace brindle::tracking
