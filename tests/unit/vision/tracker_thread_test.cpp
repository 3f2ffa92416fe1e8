/*
 * Runs the tracker on its own thread over a virtual desk and checks what the main thread receives.
 * The test polls for snapshots until the thread has finished, then takes once more and compares
 * the last snapshot with the scene's frame count. A source that cannot open must make start fail.
 */
#include "vision/tracker_thread.hpp"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "desk_fixtures.hpp"

namespace brindle::vision {
namespace {

TEST(TrackerThread, HandsTheMainThreadTheNewestFrameAndTargetStates) {
    VirtualDeskConfig config = test::cardPassingThrough();
    config.frameCount = 45;
    TrackerThreadConfig threadConfig;
    // Frames are processed without waiting for their timestamps, so the 1.5 s scene need not take
    // that long.
    threadConfig.paceToTimestamps = false;
    TrackerThread thread(std::make_unique<VirtualDesk>(config), test::smallDatabase(), threadConfig);
    ASSERT_TRUE(thread.start());
    std::optional<TrackerSnapshot> last;
    std::int64_t previousIndex = -1;
    while (!thread.finished() || last == std::nullopt) {
        if (std::optional<TrackerSnapshot> snapshot = thread.takeLatest()) {
            // Frames may be skipped between two takes, but none may repeat or go back.
            EXPECT_GT(snapshot->frameIndex, previousIndex);
            previousIndex = snapshot->frameIndex;
            EXPECT_EQ(snapshot->rgb.size(), cv::Size(640, 480));
            last = std::move(snapshot);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The last snapshot may arrive after the loop's final take but before finished() is read, so
    // one more take is needed to be sure of frame 44.
    if (std::optional<TrackerSnapshot> snapshot = thread.takeLatest()) last = std::move(snapshot);
    thread.stop();
    EXPECT_EQ(thread.framesProcessed(), 45);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->frameIndex, 44);
    ASSERT_EQ(last->targets.size(), 4u);
    EXPECT_TRUE(last->targets[1].tracked);
    EXPECT_FALSE(thread.takeLatest().has_value()) << "a snapshot is handed out once";
}

TEST(TrackerThread, ReportsASourceThatCannotOpen) {
    VirtualDeskConfig config;
    config.frameSize = {0, 0};
    TrackerThread thread(std::make_unique<VirtualDesk>(config), test::smallDatabase());
    const Status<> started = thread.start();
    EXPECT_FALSE(started);
}

}  // namespace
}  // namespace brindle::vision
