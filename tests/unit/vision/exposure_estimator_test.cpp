/*
 * Checks that the share of the frame interval during which the shutter is open can be learned from
 * motion smear. The helper renders frames in order, collects the card's true homographies and
 * hands each frame to the estimator with the poses before it.
 */
#include "vision/exposure_estimator.hpp"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include "desk_fixtures.hpp"

namespace brindle::vision {
namespace {

// Feeds the estimator the true motion of the desk's card over its first frames.
double estimatedShare(const VirtualDeskConfig& config, int frames) {
    const TargetDatabase& database = *test::smallDatabase();
    const TargetModel& model = database.target(*database.find(config.targets[0].name));
    VirtualDesk desk(config);
    EXPECT_TRUE(desk.open());
    ExposureEstimator estimator;
    TemplateRefiner refiner;
    std::vector<cv::Matx33d> seen;
    CameraFrame frame;
    for (int i = 0; i < frames && desk.nextFrame(frame); ++i) {
        seen.push_back(test::trueHomography(model, frame.truth[0]));
        // A smear needs the two poses before the current one, so observing starts at the third
        // frame: 9 frames give at most 7 observations.
        if (seen.size() < 3) continue;
        cv::Mat grey;
        cv::cvtColor(frame.rgb, grey, cv::COLOR_RGB2GRAY);
        FramePyramid pyramid;
        pyramid.build(grey, 1);
        estimator.observe(refiner, model, pyramid, seen[seen.size() - 1],
                          Smear{seen[seen.size() - 2], seen[seen.size() - 3]});
    }
    return estimator.share();
}

TEST(ExposureEstimator, LearnsTheShutterTimeFromTheSmearOfAMovingCard) {
    // The shaken card's camera exposes for 1/40 s of every 1/30 s.
    EXPECT_NEAR(estimatedShare(test::shakenCard(), 9), 0.75, 0.13);
}

TEST(ExposureEstimator, KeepsItsEstimateWhileNothingMoves) {
    VirtualDeskConfig still = test::cardPassingThrough();
    // One key keeps the card at rest, so there is no smear to learn from and the estimate must
    // stay exactly at its initial value.
    still.targetPaths[0].keys = {{0.0, {0.0, 0.0}, 4.0, 0.0, 0.0}};
    EXPECT_DOUBLE_EQ(estimatedShare(still, 5), ExposureConfig{}.initialShare);
}

}  // namespace
}  // namespace brindle::vision
