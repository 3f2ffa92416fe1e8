#include "vision/target_detector.hpp"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include "desk_fixtures.hpp"

namespace brindle::vision {
namespace {

FeatureSet featuresOf(const CameraFrame& frame) {
    cv::Mat grey;
    cv::cvtColor(frame.rgb, grey, cv::COLOR_RGB2GRAY);
    return FrameFeatureExtractor().extract(grey);
}

TEST(TargetDetector, PointsToTheCardInViewAndPlacesIt) {
    const TargetDatabase& database = *test::smallDatabase();
    const CameraFrame frame = test::renderFrame(test::cardPassingThrough(), 45);
    const FeatureSet features = featuresOf(frame);
    const TargetDetector detector(database);
    const std::vector<Candidate> candidates =
        detector.findCandidates(features, std::vector<bool>(database.size(), false));
    ASSERT_FALSE(candidates.empty());
    const std::size_t card = *database.find("Card_01");
    EXPECT_EQ(candidates.front().target, card);
    const std::optional<Detection> detection =
        detector.verify(candidates.front(), features, frame.rgb.size(), DetectorConfig{}.minInliers);
    ASSERT_TRUE(detection);
    EXPECT_LT(maxCornerDistance(
                  cornersUnderHomography(detection->homography, database.target(card).referenceSize()),
                  frame.truth[0].corners),
              5.0);
    std::vector<bool> skip(database.size(), false);
    skip[card] = true;
    for (const Candidate& c : detector.findCandidates(features, skip)) EXPECT_NE(c.target, card);
}

TEST(TargetDetector, FindsNoCandidateOnAnEmptyDesk) {
    const CameraFrame frame =
        test::renderFrame(test::cardPassingThrough(), 0);  // the card is still out of view
    const TargetDatabase& database = *test::smallDatabase();
    EXPECT_TRUE(TargetDetector(database)
                    .findCandidates(featuresOf(frame), std::vector<bool>(database.size(), false))
                    .empty());
}

}  // namespace
}  // namespace brindle::vision
