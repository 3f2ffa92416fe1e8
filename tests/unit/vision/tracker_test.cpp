/*
 * Renders synthetic desk scenes with known ground truth, feeds each frame to the tracker in order
 * and checks what it reports about the targets. Most tests go through runCard, which turns a scene
 * into one record per frame, and then use firstFrame to find the frame where something first
 * happens. Limits are given in frames, and the scenes run at 30 frames per second, so frame 30 is
 * at 1.0 s. The last tests drive the tracker directly, because they need its pose, its log output
 * or input that no desk renders.
 */
#include "vision/tracker.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/log.hpp"
#include "desk_fixtures.hpp"
#include "vision/testing/sequence_evaluation.hpp"

namespace brindle::vision {
namespace {

// Pairs the truth about the scene's first target with the tracker's answer for the same frame. The
// error is the largest corner distance in pixels, or -1.0 when the target was not tracked, so
// check tracked before reading a small error as a good one.
struct FrameRecord {
    Visibility visibility;
    bool tracked;
    double error;
};

// Plays the whole scene through a fresh tracker and returns one record per frame, so an index into
// the result is also the frame number. Only the scene's first target is followed; others in the
// database are ignored here.
std::vector<FrameRecord> runCard(const VirtualDeskConfig& config, TrackerMode mode = TrackerMode::Tracking) {
    VirtualDesk desk(config);
    // ASSERT_TRUE cannot be used here, since it returns without a value and this function returns
    // a vector.
    EXPECT_TRUE(desk.open());
    TrackerConfig trackerConfig;
    trackerConfig.mode = mode;
    Tracker tracker(test::smallDatabase(), desk.intrinsics(), trackerConfig);
    // The tracker orders its states by database index, while frame.truth follows the order of the
    // scene's targets, hence the lookup by name. The name must be in the small database, as the
    // result is dereferenced unchecked.
    const std::size_t card = *tracker.database().find(config.targets[0].name);
    std::vector<FrameRecord> records;
    CameraFrame frame;
    while (desk.nextFrame(frame)) {
        const TargetState& state = tracker.process(frame.rgb, frame.timestampSeconds)[card];
        const TargetTruth& truth = frame.truth[0];
        records.push_back({truth.visibility, state.tracked,
                           state.tracked ? maxCornerDistance(state.corners, truth.corners) : -1.0});
    }
    return records;
}

// Passes the predicate a reference to the element inside records, not a copy; one test below
// relies on this to compare addresses. Returns nullopt when no record matches, so callers assert
// on the result before using it.
std::optional<std::size_t> firstFrame(const std::vector<FrameRecord>& records, auto predicate) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (predicate(records[i])) return i;
    return std::nullopt;
}

TEST(Tracker, FindsACardWithinThreeFramesOfItBecomingFullyVisible) {
    VirtualDeskConfig config = test::cardPassingThrough();
    config.frameCount = 40;
    const auto records = runCard(config);
    const auto fully =
        firstFrame(records, [](const FrameRecord& r) { return r.visibility == Visibility::FullyVisible; });
    const auto found = firstFrame(records, [](const FrameRecord& r) { return r.tracked; });
    ASSERT_TRUE(fully && found);
    // Bounds the delay from above only: if the card is first fully visible at frame 12, any find
    // up to frame 15 passes, including one made while it was still partly in view.
    EXPECT_LE(*found, *fully + 3);
    // The card starts outside the view, so a find in the very first frame would be a false one.
    EXPECT_EQ(records.front().tracked, false);
}

// A card 64 px wide in a 640 px frame, under a camera tilted 40 and 50 degrees: found within three
// frames of a hand lifting off it.
TEST(Tracker, FindsASmallSteeplyTiltedCardWithinThreeFrames) {
    for (const double tilt : {40.0, 50.0}) {
        VirtualDeskConfig config = test::cardPassingThrough();
        config.frameCount = 20;
        // A 60 degree field of view gives a focal length of 0.5 / tan(30) = 0.866 frame widths.
        // For a card 0.063 m wide to fill a tenth of the frame, the camera must be 0.063 * 0.866 /
        // 0.1 = 0.546 m away.
        const double distance = 0.063 * (0.5 / std::tan(30.0 * CV_PI / 180.0)) / 0.1;
        // The card and the camera get a single key each, so neither moves and the hand alone
        // decides when the card can be seen.
        config.targetPaths[0].keys = {{0.0, {0.0, 0.0}, 2.0, 0.0, 0.0}};
        config.camera.keys = {{0.0, {0.0, 0.0}, distance, tilt, 0.0, 0.0}};
        HandPath hand;
        // The hand keeps its size up to 0.2 s, which is frame 6, and has shrunk to nothing by 0.21
        // s. Frame 7, at 0.233 s, is therefore the first one without it.
        hand.keys = {
            {0.0, {0.5, 0.55}, 0.75, 0.0}, {0.2, {0.5, 0.55}, 0.75, 0.0}, {0.21, {0.5, 0.55}, 0.0, 0.0}};
        config.hands = {hand};
        const auto records = runCard(config);
        const auto fully = firstFrame(
            records, [](const FrameRecord& r) { return r.visibility == Visibility::FullyVisible; });
        const auto found = firstFrame(records, [](const FrameRecord& r) { return r.tracked; });
        ASSERT_TRUE(fully && found) << tilt;
        EXPECT_LE(*found, *fully + 3) << tilt;
        EXPECT_LT(records.back().error, 3.0) << tilt;
    }
}

TEST(Tracker, LosesTheCardShortlyAfterItLeavesAndNeverReportsItOutOfView) {
    const auto records = runCard(test::cardPassingThrough());
    // The card is also out of view at the start, so the search has to skip the first frames.
    // Comparing addresses limits it to records after index 60 (2.0 s), by which time the card has
    // been in view.
    const auto gone = firstFrame(records, [&](const FrameRecord& r) {
        return &r > &records[60] && r.visibility == Visibility::NotVisible;
    });
    ASSERT_TRUE(gone);
    // Keeps the index 13 frames later inside the vector and leaves at least one more record after
    // it, so the check on the last record looks at a later frame.
    ASSERT_LT(*gone + 14, records.size());
    EXPECT_FALSE(records[*gone + 13].tracked) << "still found 13 frames after leaving";
    EXPECT_FALSE(records.back().tracked);
}

TEST(Tracker, KeepsTheCardFoundThroughABriefOcclusion) {
    VirtualDeskConfig config = test::cardPassingThrough();
    HandPath hand;  // covers the card completely for 0.2 s while it rests
    // The hand grows to full size between 1.3 and 1.31 s and is gone again by 1.51 s. At 30 frames
    // per second it covers frames 40 to 45, a gap of six frames that the tracker has to bridge.
    hand.keys = {{1.3, {0.5, 0.55}, 0.0, 0.0},
                 {1.31, {0.5, 0.55}, 0.75, 0.0},
                 {1.5, {0.5, 0.55}, 0.75, 0.0},
                 {1.51, {0.5, 0.55}, 0.0, 0.0}};
    config.hands = {hand};
    config.frameCount = 65;
    const auto records = runCard(config);
    const auto found = firstFrame(records, [](const FrameRecord& r) { return r.tracked; });
    ASSERT_TRUE(found);
    bool covered = false;
    for (std::size_t i = *found; i < records.size(); ++i) {
        // Remembers whether the card was ever hidden after it was found. Without this the test
        // would also pass if the hand missed the card and there was no occlusion to survive.
        covered = covered || records[i].visibility != Visibility::FullyVisible;
        EXPECT_TRUE(records[i].tracked) << "flickered off at frame " << i;
    }
    EXPECT_TRUE(covered) << "the hand never covered the card";
}

TEST(Tracker, KeepsCornersWithinAPixelOrTwoWhileTheCardRests) {
    VirtualDeskConfig config = test::cardPassingThrough();
    config.frameCount = 60;
    const auto records = runCard(config);
    std::vector<double> errors;
    // The slide ends at 1 s, which is frame 30. Starting at frame 36 gives the tracker six frames
    // to settle and leaves 24 errors to judge.
    for (std::size_t i = 36; i < 60; ++i) {
        ASSERT_TRUE(records[i].tracked) << "frame " << i;
        errors.push_back(records[i].error);
    }
    // The 50th percentile is the median and the 100th the worst frame, so a typical error stays
    // below one pixel while a single outlier may come near three.
    EXPECT_LT(testing::percentile(errors, 50.0), 1.0);
    EXPECT_LT(testing::percentile(errors, 100.0), 3.0);
}

TEST(Tracker, NaiveModeFindsTheCardOnlyInFramesWhereItIsDetected) {
    VirtualDeskConfig config = test::cardPassingThrough();
    HandPath hand;
    hand.keys = {{1.3, {0.5, 0.55}, 0.0, 0.0},
                 {1.31, {0.5, 0.55}, 0.75, 0.0},
                 {1.5, {0.5, 0.55}, 0.75, 0.0},
                 {1.51, {0.5, 0.55}, 0.0, 0.0}};
    config.hands = {hand};
    config.frameCount = 50;
    const auto records = runCard(config, TrackerMode::Naive);
    // Frame 35 is at 1.17 s, before the hand appears, and frame 42 is at 1.4 s, in the middle of
    // the 1.31 to 1.5 s cover. The same hand leaves the default mode tracking in the occlusion
    // test above.
    EXPECT_TRUE(records[35].tracked);
    EXPECT_FALSE(records[42].tracked) << "the naive mode has no hysteresis under a covering hand";
}

TEST(Tracker, FindsAColouredInPageByItsPrintedFrame) {
    const auto records = runCard(test::colouredPage());
    const auto found = firstFrame(records, [](const FrameRecord& r) { return r.tracked; });
    ASSERT_TRUE(found) << "the database holds the page as printed, not coloured";
    EXPECT_LE(*found, 3u);
    for (std::size_t i = *found; i < records.size(); ++i) {
        EXPECT_TRUE(records[i].tracked) << "frame " << i;
        EXPECT_LT(records[i].error, 5.0) << "frame " << i;
    }
}

TEST(Tracker, FollowsAFastShakeThroughItsMotionBlur) {
    const auto records = runCard(test::shakenCard());
    const auto found = firstFrame(records, [](const FrameRecord& r) { return r.tracked; });
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, 0u);
    int within = 0;
    // An untracked frame carries an error of -1.0, which would pass the upper limit alone, so both
    // the flag and the lower bound are tested. The sum may fall short of the frame count by one at
    // most.
    for (const FrameRecord& r : records) within += r.tracked && r.error >= 0.0 && r.error <= 5.0 ? 1 : 0;
    EXPECT_GE(within, static_cast<int>(records.size()) - 1) << "of " << records.size() << " frames";
}

TEST(Tracker, ReportsPoseAndAspectRatioOfAFoundTarget) {
    VirtualDeskConfig config = test::cardPassingThrough();
    config.frameCount = 40;
    VirtualDesk desk(config);
    ASSERT_TRUE(desk.open());
    Tracker tracker(test::smallDatabase(), desk.intrinsics());
    CameraFrame frame;
    while (desk.nextFrame(frame)) tracker.process(frame.rgb, frame.timestampSeconds);
    // The card is at index 1 of the small database; index 0 is a target that this scene does not
    // show and that must stay untracked.
    const TargetState& state = tracker.states()[1];
    ASSERT_TRUE(state.tracked && state.hasPose);
    EXPECT_NEAR(state.heightOverWidth, 880.0 / 630.0, 1e-9);
    // Relies on frame still holding the last rendered frame's truth after nextFrame has returned
    // false and ended the loop.
    const cv::Vec3d truth = frame.truth[0].pose.translation;
    EXPECT_LT(cv::norm(state.pose.translation - truth), 0.005);  // within 5 mm at 25 cm
    EXPECT_FALSE(tracker.states()[0].tracked);
}

TEST(Tracker, TreatsAnEmptyFrameAsNothingSeen) {
    Tracker tracker(test::smallDatabase(), CameraIntrinsics::fromHorizontalFov({640, 480}, 60.0));
    for (const TargetState& state : tracker.process(cv::Mat(), 0.0)) EXPECT_FALSE(state.tracked);
}

// A frame of a few pixels made OpenCV's ORB throw from inside its pyramid; the tracker skips
// frames with no room for a feature, logs each such size once, and takes the smallest it can.
TEST(Tracker, SkipsFramesTooSmallForAFeatureWithOneErrorPerSize) {
    std::string errors;
    // The sink writes to the local string by reference, so the previous sink has to be put back
    // before this function ends. Levels other than Error are dropped, so they cannot disturb the
    // counts.
    LogSink previous = setLogSink([&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors += std::string(line) + "\n";
    });
    Tracker tracker(test::smallDatabase(), CameraIntrinsics::fromHorizontalFov({640, 480}, 60.0));
    // Five of the seven sizes are too small, but 1x1 comes twice, which leaves four distinct sizes
    // to report. The last two are the smallest accepted square and one slightly wider, and must
    // add no error.
    const cv::Size sizes[] = {{1, 1},
                              {1, 1},
                              {2, 3},
                              {kMinFrameSide - 1, 480},
                              {640, kMinFrameSide - 1},
                              {kMinFrameSide, kMinFrameSide},
                              {kMinFrameSide + 5, kMinFrameSide}};
    double time = 0.0;
    for (const cv::Size& size : sizes) {
        cv::Mat rgb(size, CV_8UC3);
        cv::randu(rgb, cv::Scalar::all(0), cv::Scalar::all(255));
        for (const TargetState& state : tracker.process(rgb, time += 1.0 / 30.0)) EXPECT_FALSE(state.tracked);
    }
    setLogSink(std::move(previous));
    const auto count = [&errors](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = errors.find(text); at != std::string::npos; at = errors.find(text, at + 1)) ++n;
        return n;
    };
    // The comma closes the size in the search text, so 1x1 cannot also match a longer height such
    // as 1x12.
    EXPECT_EQ(count("skips frames of 1x1,"), 1u) << errors;
    EXPECT_EQ(count("skips frames of 2x3,"), 1u) << errors;
    EXPECT_EQ(count("skips frames of"), 4u) << errors;
}

}  // namespace
}  // namespace brindle::vision
