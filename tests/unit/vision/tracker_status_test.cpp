// The tracker's per-frame status: how long a target is shown by prediction after losing its lock,
// and which copy of a card it stays on.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desk_fixtures.hpp"
#include "vision/tracker.hpp"

namespace brindle::vision {
namespace {

struct Frame {
    TargetState state;
    std::vector<TargetTruth> copies;  // the truth of every copy of the tracked card
};

// Plays the whole scene through a fresh tracker and keeps every frame, so that a test can compare
// neighbours afterwards; the index in the result is the frame's number. It follows only the desk's
// first target, which must be in the small database.
std::vector<Frame> run(const VirtualDeskConfig& config, int maxPredictedFrames = 3) {
    VirtualDesk desk(config);
    EXPECT_TRUE(desk.open());
    TrackerConfig trackerConfig;
    trackerConfig.maxPredictedFrames = maxPredictedFrames;
    Tracker tracker(test::smallDatabase(), desk.intrinsics(), trackerConfig);
    const std::size_t card = *tracker.database().find(config.targets[0].name);
    std::vector<Frame> frames;
    CameraFrame frame;
    while (desk.nextFrame(frame)) {
        const TargetState& state = tracker.process(frame.rgb, frame.timestampSeconds)[card];
        // The state is copied into the record, so it does not depend on what the tracker does in
        // later frames.
        frames.push_back({state, {}});
        // Copies of one card share its name, so matching by name collects them all, in the order
        // of the frame's truth.
        for (const TargetTruth& truth : frame.truth)
            if (truth.name == state.name) frames.back().copies.push_back(truth);
    }
    return frames;
}

// Card 1 sliding steadily (about 3 px a frame) under a camera 25 cm up; a hand hides it whole from
// 1.0 s to 1.3 s, shorter than the found/lost hold.
VirtualDeskConfig coveredWhileSliding() {
    VirtualDeskConfig desk = test::cardPassingThrough();
    desk.frameCount = 60;
    // 12 cm in 3 s is a steady 4 cm/s, which gives the prediction a constant motion to carry on
    // while the card is hidden.
    desk.targetPaths[0].keys = {{0.0, {-0.06, 0.0}, 4.0, 0.0, 0.0}, {3.0, {0.06, 0.0}, 4.0, 0.0, 0.0}};
    HandPath hand;
    // The hand stays in one place; only its third value jumps from 0 to 0.75 within 0.01 s and
    // back again, so the card is covered and uncovered almost at once.
    hand.keys = {{1.0, {0.5, 0.55}, 0.0, 0.0},
                 {1.01, {0.5, 0.55}, 0.75, 0.0},
                 {1.3, {0.5, 0.55}, 0.75, 0.0},
                 {1.31, {0.5, 0.55}, 0.0, 0.0}};
    desk.hands = {hand};
    return desk;
}

// Compared exactly, since the corners of a lost target must be cleared, not merely small.
bool allZero(const Corners& corners) {
    for (const cv::Point2f& p : corners)
        if (p.x != 0.0f || p.y != 0.0f) return false;
    return true;
}

TEST(TrackerStatus, ShowsALostTargetByPredictionForAtMostTheLimitThenLosesIt) {
    struct Case {
        const char* name;
        VirtualDeskConfig desk;
        int maxPredicted;
        bool leavesView;  // else: covered and found again
    };
    const Case cases[] = {
        {"covered while sliding", coveredWhileSliding(), 3, false},
        {"covered while sliding, one predicted frame", coveredWhileSliding(), 1, false},
        {"sliding out of view", test::cardPassingThrough(), 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Frame> frames = run(c.desk, c.maxPredicted);
        int predictedRun = 0, longestRun = 0;
        bool lostWhileHeld = false, foundAfterLoss = false, sawLoss = false;
        std::optional<std::size_t> leftView;
        // Starts at 1 because each frame is compared with the one before it.
        for (std::size_t i = 1; i < frames.size(); ++i) {
            const TargetState& state = frames[i].state;
            const TargetState& previous = frames[i - 1].state;
            const TargetTruth& truth = frames[i].copies.at(0);
            EXPECT_EQ(state.seenThisFrame, state.status == TargetStatus::Found) << "frame " << i;
            // Keeps the first frame in which the card is gone. In the sliding-out scene the card
            // is also out of view at the start, before it has come in, and i > 40 passes over
            // those frames.
            if (truth.visibility == Visibility::NotVisible && !leftView && i > 40) leftView = i;
            if (state.status == TargetStatus::Lost) {
                EXPECT_FALSE(state.hasPose) << "frame " << i;
                EXPECT_TRUE(allZero(state.corners)) << "frame " << i;
                // Only the step from another status to Lost counts. The target is also Lost before
                // its first lock, and those frames must not pass for a loss.
                sawLoss = sawLoss || previous.status != TargetStatus::Lost;
                // The hold may still report the target as tracked when its status is already Lost.
                lostWhileHeld = lostWhileHeld || state.tracked;
            }
            foundAfterLoss = foundAfterLoss || (sawLoss && state.status == TargetStatus::Found);
            // Found, Predicted, Predicted, Predicted, Lost counts 0, 1, 2, 3, 0 and leaves a
            // longest run of 3.
            predictedRun = state.status == TargetStatus::Predicted ? predictedRun + 1 : 0;
            longestRun = std::max(longestRun, predictedRun);
            if (state.status != TargetStatus::Predicted) continue;
            EXPECT_NE(previous.status, TargetStatus::Lost) << "frame " << i << ": predicted out of nothing";
            EXPECT_TRUE(state.hasPose) << "frame " << i;
            // Never a frozen pose: the prediction moves on as the card did.
            const Frame& before = frames[i - 1];
            // Asked only when the card itself moved by more than 1 px since the frame before; a
            // card at rest may rightly be predicted in the same place.
            if (maxCornerDistance(truth.corners, before.copies.at(0).corners) > 1.0) {
                EXPECT_GT(maxCornerDistance(state.corners, previous.corners), 0.5) << "frame " << i;
            }
            // Only the covered card is held to within 5 px of the truth; the scene in which it
            // leaves the view sets no such bound.
            if (!c.leavesView) {
                EXPECT_LT(maxCornerDistance(state.corners, truth.corners), 5.0) << "frame " << i;
            }
        }
        // Equal, not just at most: a shorter run would mean that the scene never used up the
        // prediction, and the checks on losing the target would show nothing.
        EXPECT_EQ(longestRun, c.maxPredicted) << "the lock should have been lost";
        if (c.leavesView) {
            ASSERT_TRUE(leftView);
            // Keeps the index below within the recording. If the card leaves at frame 50 with a
            // limit of 3, frames 50 to 52 may be predicted and frame 53 must be Lost.
            ASSERT_LT(*leftView + c.maxPredicted, frames.size());
            EXPECT_EQ(frames[*leftView + c.maxPredicted].state.status, TargetStatus::Lost);
        } else {
            EXPECT_TRUE(lostWhileHeld) << "the found/lost hold outlasts the prediction";
            EXPECT_TRUE(foundAfterLoss);
        }
    }
}

// Two copies of card 1 side by side under a camera 30 cm up looking straight down: the left one in
// view from the start, the right one sliding in to rest beside it by 0.6 s. A hand then hides the
// left copy from 1.0 s to 1.4 s while the right one stays in view.
VirtualDeskConfig twinCards() {
    VirtualDeskConfig desk;
    desk.seed = 21;
    desk.frameCount = 75;
    const PrintedTarget card = testing::proceduralCard(1);
    // The same card twice gives both copies one name, so run() records two truths a frame: the
    // left copy at index 0 and the right one at index 1.
    desk.targets = {card, card};
    desk.targetPaths.resize(2);
    // A single key keeps the left copy at rest. The right one stops with its centre 9 cm away.
    desk.targetPaths[0].keys = {{0.0, {-0.045, 0.0}, 3.0, 0.0, 0.0}};
    desk.targetPaths[1].keys = {{0.0, {0.3, 0.0}, -3.0, 0.0, 0.0}, {0.6, {0.045, 0.0}, -3.0, 0.0, 0.0}};
    desk.camera.keys = {{0.0, {0.0, 0.0}, 0.3, 0.0, 0.0, 0.0}};
    HandPath hand;
    hand.keys = {{1.0, {0.36, 0.5}, 0.0, 0.0},
                 {1.01, {0.36, 0.5}, 0.4, 0.0},
                 {1.4, {0.36, 0.5}, 0.4, 0.0},
                 {1.41, {0.36, 0.5}, 0.0, 0.0}};
    desk.hands = {hand};
    desk.sensor.maxBlurSamples = 4;
    return desk;
}

TEST(TrackerStatus, KeepsTheCopyItWasLockedOnAndTakesAnotherOnlyAfterAClearLoss) {
    const std::vector<Frame> frames = run(twinCards());
    int lastCopy = -1;  // none: lost
    int jumps = 0, framesOnLeft = 0, leftCovered = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        ASSERT_EQ(f.copies.size(), 2u);
        // The left copy is in view from the start, so after frame 20 this counts the frames in
        // which the hand covers it.
        if (f.copies[0].visibility != Visibility::FullyVisible && i > 20) ++leftCovered;
        if (f.state.status == TargetStatus::Lost) {
            // Forgetting the copy at a loss is what permits a change: a jump is a switch between
            // copies with no Lost frame in between.
            lastCopy = -1;
            continue;
        }
        const int copy = meanCornerDistance(f.state.corners, f.copies[0].corners) <
                                 meanCornerDistance(f.state.corners, f.copies[1].corners)
                             ? 0
                             : 1;
        // The nearer copy is picked first and must then lie within 5 px. Without this check,
        // corners halfway between the cards would pass as one of them.
        EXPECT_LT(meanCornerDistance(f.state.corners, f.copies[static_cast<std::size_t>(copy)].corners), 5.0)
            << "frame " << i;
        if (lastCopy >= 0 && lastCopy != copy) {
            ++jumps;
            ADD_FAILURE() << "frame " << i << ": jumped from copy " << lastCopy << " to copy " << copy;
        }
        // Shows that the lock was on the left copy before the hand came. Otherwise a run without
        // jumps would prove nothing.
        if (copy == 0 && i < 30) ++framesOnLeft;
        lastCopy = copy;
    }
    EXPECT_EQ(jumps, 0);
    EXPECT_GT(framesOnLeft, 20) << "the left copy, alone at first, should have been locked";
    EXPECT_GT(leftCovered, 5) << "the hand never hid the left copy";
}

TEST(TrackerStatus, TrustsAnAlignmentOnlyWhileItKeepsTheShapeTheMotionModelExpects) {
    const Corners expected{{{100.0f, 100.0f}, {260.0f, 104.0f}, {256.0f, 330.0f}, {96.0f, 326.0f}}};
    // The quad's shortest side is about 160 px: a single corner may stray by up to about 19 px.
    const auto moved = [&expected](const cv::Matx23d& affine, cv::Point2f pull = {}) {
        Corners out;
        for (std::size_t c = 0; c < 4; ++c) {
            const cv::Vec3d p(expected[c].x, expected[c].y, 1.0);
            const cv::Vec2d q = affine * p;
            out[c] = cv::Point2f(static_cast<float>(q[0]), static_cast<float>(q[1]));
        }
        out[2] += pull;
        return out;
    };
    const double turn = 0.2;  // radians
    struct Case {
        const char* name;
        Corners aligned;
        bool agrees;
    };
    // The pulls are 10, about 51 and 25 px long, on either side of the limit of about 19. Shift,
    // turn, stretch and shear are accepted even when large, because one map explains all four
    // corners: the 0.15 shear moves points at y = 330 by 49.5 px and those at y = 100 by only 15.
    // The last case hides its pull in such a motion and must still be refused.
    const Case cases[] = {
        {"the same", expected, true},
        {"shifted 60 px", moved({1, 0, 60, 0, 1, -25}), true},
        {"turned and scaled",
         moved({1.2 * std::cos(turn), -std::sin(turn), 5, std::sin(turn), std::cos(turn), 0}), true},
        {"sheared by a rolling shutter", moved({1, 0.15, 0, 0, 1, 0}), true},
        {"one corner 10 px off", moved({1, 0, 0, 0, 1, 0}, {8.0f, 6.0f}), true},
        {"one corner 51 px off", moved({1, 0, 20, 0, 1, 0}, {36.0f, 36.0f}), false},
        {"one corner 25 px off while panning", moved({1, 0.1, 40, 0, 1, 0}, {-20.0f, 15.0f}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(agreesWithMotion(expected, c.aligned), c.agrees) << c.name;
}

}  // namespace
}  // namespace brindle::vision
