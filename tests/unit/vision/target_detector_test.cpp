#include "vision/target_detector.hpp"

#include <cmath>
#include <optional>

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

// The index's matches are fewer than a detection demands: the homography they agree on must guide
// the local match to the rest, and without it the same matches are rejected.
TEST(TargetDetector, AFewAgreeingMatchesGuideALocalMatchToTheRest) {
    const TargetDatabase& database = *test::smallDatabase();
    const CameraFrame frame = test::renderFrame(test::cardPassingThrough(), 45);
    const FeatureSet features = featuresOf(frame);
    const TargetDetector detector(database);
    const std::size_t card = *database.find("Card_01");
    Candidate few = detector.findCandidates(features, std::vector<bool>(database.size(), false)).front();
    ASSERT_EQ(few.target, card);
    few.referencePoints.resize(12);
    few.framePoints.resize(12);
    const int demanded = 20;
    const std::optional<Detection> detection = detector.verify(few, features, frame.rgb.size(), demanded);
    ASSERT_TRUE(detection);
    EXPECT_GE(detection->inliers, demanded);
    EXPECT_LT(maxCornerDistance(
                  cornersUnderHomography(detection->homography, database.target(card).referenceSize()),
                  frame.truth[0].corners),
              5.0);
    // With no frame features to match locally, the twelve alone do not make a detection.
    EXPECT_FALSE(detector.verify(few, FeatureSet{}, frame.rgb.size(), demanded));
}

// A card seen small or steeply tilted leaves only a handful of distinctive votes: five that agree
// must still lead the local match to the card.
TEST(TargetDetector, FiveAgreeingVotesAreEnoughToGuideTheLocalMatch) {
    const TargetDatabase& database = *test::smallDatabase();
    const CameraFrame frame = test::renderFrame(test::cardPassingThrough(), 45);
    const FeatureSet features = featuresOf(frame);
    const TargetDetector detector(database);
    const std::size_t card = *database.find("Card_01");
    const Candidate all =
        detector.findCandidates(features, std::vector<bool>(database.size(), false)).front();
    ASSERT_EQ(all.target, card);
    const cv::Size referenceSize = database.target(card).referenceSize();
    const Corners reference = cornersUnderHomography(cv::Matx33d::eye(), referenceSize);
    const cv::Matx33d truth(cv::getPerspectiveTransform(reference.data(), frame.truth[0].corners.data()));
    std::vector<cv::Point2f> placed;
    cv::perspectiveTransform(all.referencePoints, placed, cv::Matx33f(truth));
    // The agreeing votes nearest the picture's centre and the middles of its four quarters, as the
    // few votes of a small card spread over it.
    Candidate five;
    five.target = card;
    const cv::Point2f size(static_cast<float>(referenceSize.width), static_cast<float>(referenceSize.height));
    for (const cv::Point2f share :
         {cv::Point2f(0.5f, 0.5f), cv::Point2f(0.25f, 0.25f), cv::Point2f(0.75f, 0.25f),
          cv::Point2f(0.75f, 0.75f), cv::Point2f(0.25f, 0.75f)}) {
        const cv::Point2f spot(share.x * size.x, share.y * size.y);
        std::optional<std::size_t> nearest;
        for (std::size_t i = 0; i < placed.size(); ++i)
            if (cv::norm(placed[i] - all.framePoints[i]) < 2.0 &&
                (!nearest ||
                 cv::norm(all.referencePoints[i] - spot) < cv::norm(all.referencePoints[*nearest] - spot)))
                nearest = i;
        ASSERT_TRUE(nearest);
        five.referencePoints.push_back(all.referencePoints[*nearest]);
        five.framePoints.push_back(all.framePoints[*nearest]);
    }
    const std::optional<Detection> detection =
        detector.verify(five, features, frame.rgb.size(), DetectorConfig{}.minInliersBeforeAlignment);
    ASSERT_TRUE(detection);
    EXPECT_TRUE(detection->fewVotes) << "five votes may agree on a smeared place";
    EXPECT_LT(maxCornerDistance(cornersUnderHomography(detection->homography, referenceSize),
                                frame.truth[0].corners),
              5.0);
}

// A card 48 px wide in a 640 px frame, upright and tilted 50 degrees: hardly wider than ORB's patch,
// it is found from the finer level's features over the region that holds it, and placed.
TEST(TargetDetector, FindsACardFortyEightPixelsWideOnTheFinerLevel) {
    const TargetDatabase& database = *test::smallDatabase();
    const TargetDetector detector(database);
    const std::size_t card = *database.find("Card_01");
    const cv::Size referenceSize = database.target(card).referenceSize();
    for (const double tilt : {10.0, 50.0}) {
        VirtualDeskConfig config = test::cardPassingThrough();
        const double distance =
            database.target(card).widthMetres * (0.5 / std::tan(30.0 * CV_PI / 180.0)) / 0.075;
        config.targetPaths[0].keys = {{0.0, {0.0, 0.0}, 2.0, 0.0, 0.0}};
        config.camera.keys = {{0.0, {0.0, 0.0}, distance, tilt, 0.0, 0.0}};
        const CameraFrame frame = test::renderFrame(config, 0);
        ASSERT_EQ(frame.truth[0].visibility, Visibility::FullyVisible);
        ASSERT_NEAR(cv::norm(frame.truth[0].corners[1] - frame.truth[0].corners[0]), 48.0, 4.0);
        cv::Mat grey;
        cv::cvtColor(frame.rgb, grey, cv::COLOR_RGB2GRAY);
        const FeatureSet features = FrameFeatureExtractor().extract(
            grey, cv::Mat(), FrameFeatureExtractor::finerRegion(grey.size(), 0));
        std::optional<Detection> detection;
        for (const Candidate& c :
             detector.findCandidates(features, std::vector<bool>(database.size(), false)))
            if (c.target == card)
                detection =
                    detector.verify(c, features, grey.size(), DetectorConfig{}.minInliersBeforeAlignment);
        ASSERT_TRUE(detection) << tilt;
        EXPECT_LT(maxCornerDistance(cornersUnderHomography(detection->homography, referenceSize),
                                    frame.truth[0].corners),
                  3.0)
            << tilt;
    }
}

// Candidates ranked A, B, C, D by votes; two verifications a frame.
TEST(SearchRotation, TargetsVerifiedInTheFrameBeforeWaitBehindTheOthers) {
    std::vector<Candidate> ranked(4);
    for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i].target = 10 + i;
    const auto targetsOf = [](const std::vector<const Candidate*>& chosen) {
        std::vector<std::size_t> targets;
        for (const Candidate* c : chosen) targets.push_back(c->target);
        return targets;
    };
    SearchRotation rotation(2);
    const std::vector<std::vector<std::size_t>> expected{{10, 11}, {12, 13}, {10, 11}};
    for (const std::vector<std::size_t>& frame : expected)
        EXPECT_EQ(targetsOf(rotation.choose(ranked)), frame);
    // Only B and C left: B was verified in the frame before, so C goes first.
    const std::vector<Candidate> two{ranked[1], ranked[2]};
    EXPECT_EQ(targetsOf(rotation.choose(two)), (std::vector<std::size_t>{12, 11}));
    // Both were verified in the frame before: they keep their ranking.
    EXPECT_EQ(targetsOf(rotation.choose(two)), (std::vector<std::size_t>{11, 12}));
    rotation.reset();
    EXPECT_EQ(targetsOf(rotation.choose(ranked)), (std::vector<std::size_t>{10, 11}));
    EXPECT_TRUE(SearchRotation(0).choose(ranked).empty());
}

}  // namespace
}  // namespace brindle::vision
