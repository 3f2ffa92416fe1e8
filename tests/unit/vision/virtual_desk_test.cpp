/*
 * Checks the synthetic camera that the tracker tests use as their ground truth. The tests compare
 * the reported corners, pose and visibility with independent calculations, and compare rendered
 * pixels between desks set up in different ways. A desk is opened first; after that it can be
 * asked for the truth at a time, for a frame by index, or for the next frame in sequence. The
 * rolling shutter tests use a desk whose rows are all read at one moment as their reference.
 */
#include "vision/virtual_desk.hpp"

#include <gtest/gtest.h>

#include "desk_fixtures.hpp"

namespace brindle::vision {
namespace {

TEST(VirtualDesk, ReportedCornersAreTheProjectionOfTheReportedPose) {
    VirtualDeskConfig config = test::cardPassingThrough();
    // An offset, tilted and turned camera together with a tipped and lifted card leaves no axis
    // aligned, so a swapped axis or a wrong sign in the pose would move the projected corners.
    config.camera.keys = {{0.0, {0.01, 0.0}, 0.3, 40.0, 70.0, 12.0}};
    config.targetPaths[0].keys[1].tipDegrees = 20.0;
    config.targetPaths[0].keys[1].liftMetres = 0.02;
    VirtualDesk desk(config);
    ASSERT_TRUE(desk.open());
    const PrintedTarget& card = config.targets[0];
    for (double time : {0.5, 1.0, 1.5}) {
        const TargetTruth truth = desk.truthAt(time).at(0);
        // Rebuilds the corners from the card's printed size: object corners, then the reported
        // pose, then the camera projection. The two lists must use the same corner order, as they
        // are compared index by index.
        const auto object = targetObjectCorners(card.widthMetres, card.heightMetres());
        for (std::size_t i = 0; i < 4; ++i) {
            const cv::Point2d projected = projectPoint(desk.intrinsics(), truth.pose.apply(object[i]));
            EXPECT_NEAR(projected.x, truth.corners[i].x, 1e-3) << "corner " << i << " at " << time << " s";
            EXPECT_NEAR(projected.y, truth.corners[i].y, 1e-3) << "corner " << i << " at " << time << " s";
        }
    }
}

TEST(VirtualDesk, TheSameSeedRendersTheSameFramesInAnyOrder) {
    VirtualDesk first(test::cardPassingThrough());
    VirtualDesk second(test::cardPassingThrough());
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    CameraFrame a, b, skipped;
    // Only the second desk renders frame 10 first. If the random noise depended on how many frames
    // had been drawn, rather than on the seed and the frame, the two versions of frame 40 would
    // differ.
    second.renderFrame(10, skipped);
    first.renderFrame(40, a);
    second.renderFrame(40, b);
    // The infinity norm is the largest difference in any channel of any pixel, so zero means
    // identical images.
    EXPECT_EQ(cv::norm(a.rgb, b.rgb, cv::NORM_INF), 0.0);
    EXPECT_EQ(a.rgb.size(), cv::Size(640, 480));
}

TEST(VirtualDesk, VisibilityFollowsTheTargetIntoAndOutOfTheView) {
    VirtualDesk desk(test::cardPassingThrough());
    ASSERT_TRUE(desk.open());
    EXPECT_EQ(desk.truthAt(0.0).at(0).visibility, Visibility::NotVisible);
    EXPECT_EQ(desk.truthAt(1.5).at(0).visibility, Visibility::FullyVisible);
    // At 2.4 s the card is crossing the edge of the view, so its visible fraction must lie
    // strictly between none and all.
    const TargetTruth leaving = desk.truthAt(2.4).at(0);
    EXPECT_EQ(leaving.visibility, Visibility::PartlyVisible);
    EXPECT_GT(leaving.visibleFraction, 0.0);
    EXPECT_LT(leaving.visibleFraction, 1.0);
    EXPECT_EQ(desk.truthAt(3.0).at(0).visibility, Visibility::NotVisible);
}

TEST(VirtualDesk, AHandOverTheTargetMakesItPartlyVisible) {
    VirtualDeskConfig config = test::cardPassingThrough();
    HandPath hand;
    hand.keys = {{0.0, {0.5, 0.5}, 0.3, 0.0}};
    config.hands = {hand};
    VirtualDesk desk(config);
    ASSERT_TRUE(desk.open());
    // At 1.5 s the card would be fully visible without the hand, as the test above shows, so the
    // loss of visibility comes from the hand.
    const TargetTruth covered = desk.truthAt(1.5).at(0);
    EXPECT_EQ(covered.visibility, Visibility::PartlyVisible);
    EXPECT_LT(covered.visibleFraction, 0.8);
}

TEST(VirtualDesk, RendersTheHighDefinitionFrameSizeWithMatchingIntrinsics) {
    VirtualDeskConfig config = test::cardPassingThrough();
    config.frameSize = {1280, 720};
    VirtualDesk desk(config);
    ASSERT_TRUE(desk.open());
    CameraFrame frame;
    ASSERT_TRUE(desk.nextFrame(frame));
    EXPECT_EQ(frame.rgb.size(), cv::Size(1280, 720));
    // Pixel centres lie at whole numbers, so the middle of 1280 columns is (1280 - 1) / 2 = 639.5.
    EXPECT_NEAR(desk.intrinsics().cx, 639.5, 1e-9);
}

// The card of cardPassingThrough slides in at a constant speed until 1 s; this one is read by a
// rolling shutter, with no blur, noise or compression in the way.
VirtualDeskConfig shutteredSlide(double readoutSeconds) {
    VirtualDeskConfig config = test::cardPassingThrough();
    // Only the readout time varies between callers; at 0.0 all rows are read at the same moment,
    // which gives the reference image.
    config.sensor = {0.0, 0.0, 0, 0.0, 1, 0.0, readoutSeconds};
    return config;
}

TEST(VirtualDesk, UnderARollingShutterEachCornerIsWhereTheCardWasWhenItsRowWasRead) {
    const double readout = 0.03;
    VirtualDesk rolling(shutteredSlide(readout));
    VirtualDesk global(shutteredSlide(0.0));
    ASSERT_TRUE(rolling.open() && global.open());
    const Corners sheared = rolling.truthAt(0.7).at(0).corners;
    const Corners still = global.truthAt(0.7).at(0).corners;
    const Corners before = global.truthAt(0.69).at(0).corners, after = global.truthAt(0.71).at(0).corners;
    for (std::size_t i = 0; i < 4; ++i) {
        // The frame's time belongs to its middle row, so rows above it are read earlier and rows
        // below it later. Row 0 gives (0.5 / 480 - 0.5) * 0.03, about -0.015 s, and y = 239.5
        // gives zero.
        const double rowDelay = ((sheared[i].y + 0.5) / 480.0 - 0.5) * readout;
        // Pixel speed from two positions 0.02 s apart around 0.7 s; the card is still sliding
        // then, so the speed is constant across the readout.
        const double speed = (after[i].x - before[i].x) / 0.02;
        EXPECT_NEAR(sheared[i].x, still[i].x + speed * rowDelay, 0.05) << "corner " << i;
    }
    EXPECT_GT(std::abs(sheared[0].x - still[0].x), 1.0) << "the slide is too slow to show the shear";
}

TEST(VirtualDesk, ARollingShutterDrawsEachBandOfRowsAtItsOwnMoment) {
    const double readout = 0.03;
    VirtualDesk rolling(shutteredSlide(readout));
    ASSERT_TRUE(rolling.open());
    CameraFrame frame;
    rolling.renderFrame(21, frame);  // 0.7 s
    // A global shutter with the card's path moved earlier shows, at 0.7 s, the moment a band was read.
    const auto globalAt = [](double delay) {
        VirtualDeskConfig config = shutteredSlide(0.0);
        // Moving the keys earlier by the delay makes the card at 0.7 s stand where it would
        // otherwise be at 0.7 s plus the delay.
        for (TargetKey& key : config.targetPaths[0].keys) key.time -= delay;
        return test::renderFrame(config, 21).rgb;
    };
    // The bands from rows 264 and 376 (the shutter reads bands of 8 rows) both cross the card; the
    // card moves about 5 px between their moments.
    const auto delayOf = [readout](int firstRow) { return ((firstRow + 4.0) / 480.0 - 0.5) * readout; };
    for (int row : {264, 376}) {
        const cv::Rect band(0, row, 640, 8);
        EXPECT_LT(cv::norm(frame.rgb(band), globalAt(delayOf(row))(band), cv::NORM_INF), 2.0)
            << "row " << row;
        // Here 640 is the sum of the two rows, not the frame width: it turns 264 into 376 and
        // back. Each band is compared with the other band's moment and must differ clearly, which
        // shows that the close match above is not just insensitivity to time.
        EXPECT_GT(cv::norm(frame.rgb(band), globalAt(delayOf(640 - row))(band), cv::NORM_INF), 40.0)
            << "row " << row;
    }
}

TEST(VirtualDesk, StopsAfterItsFrameCount) {
    VirtualDeskConfig config = test::cardPassingThrough();
    config.frameCount = 2;
    VirtualDesk desk(config);
    ASSERT_TRUE(desk.open());
    CameraFrame frame;
    EXPECT_TRUE(desk.nextFrame(frame));
    EXPECT_TRUE(desk.nextFrame(frame));
    EXPECT_FALSE(desk.nextFrame(frame));
}

}  // namespace
}  // namespace brindle::vision
