/*
 * Exercises AudioTap as a bounded buffer of stereo frames that a writer fills and one or more
 * readers drain. The tests write frames that carry their own number, so the samples read back
 * prove which frames survived, while the returned counts and time stamp are checked against the
 * same numbering. Positions count from the first frame ever written, so drops and skips move the
 * stamp forward. The later tests cover overflow, skipping, and a reader that keeps its place in a
 * separate TapCursor.
 */
#include "desktop/backends/audio/audio_tap.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "desktop/backends/audio/audio_format.hpp"

namespace brindle::audio {
namespace {

// Frames numbered from `first`: frame n holds (n, -n), so a read shows which frames it got.
std::vector<float> numberedFrames(std::size_t first, std::size_t count) {
    // Two floats are pushed per frame, so index 2 * n in the samples belongs to frame n of the
    // result. The opposite signs would reveal swapped channels.
    std::vector<float> frames;
    for (std::size_t n = first; n < first + count; ++n) {
        frames.push_back(static_cast<float>(n));
        frames.push_back(-static_cast<float>(n));
    }
    return frames;
}

TEST(AudioTap, ReadsFramesInOrderStampedWithTheTimeOfTheFirstOne) {
    AudioTap tap(1000);
    tap.write(numberedFrames(0, 480).data(), 480);
    std::vector<float> out(2 * 300);

    TapRead first = tap.read(out);
    EXPECT_EQ(first.frames, 300u);
    EXPECT_DOUBLE_EQ(first.firstFrameSeconds, 0.0);
    EXPECT_EQ(std::vector<float>(out.begin(), out.end()), numberedFrames(0, 300));

    // The second read goes on where the first stopped: 480 - 300 leaves 180 frames, the first of
    // them number 300. The rest of the buffer is not compared, as only 180 frames are new.
    TapRead second = tap.read(out);
    EXPECT_EQ(second.frames, 180u);
    EXPECT_DOUBLE_EQ(second.firstFrameSeconds, 300.0 / kMixRate);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 2 * 180), numberedFrames(300, 180));

    EXPECT_EQ(tap.read(out).frames, 0u) << "nothing new has been written";
    EXPECT_EQ(second.droppedFrames, 0u);
}

TEST(AudioTap, OverflowDropsTheOldestFramesAndCountsThem) {
    AudioTap tap(100);
    tap.write(numberedFrames(0, 70).data(), 70);
    tap.write(numberedFrames(70, 70).data(), 70);  // 40 more than fit
    std::vector<float> out(2 * 200);

    // Frames 0 to 139 were written and 100 fit, so 40 to 139 remain and the stamp is that of frame
    // 40.
    const TapRead read = tap.read(out);
    EXPECT_EQ(read.frames, 100u);
    EXPECT_EQ(read.droppedFrames, 40u);
    EXPECT_DOUBLE_EQ(read.firstFrameSeconds, 40.0 / kMixRate);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 200), numberedFrames(40, 100));
}

TEST(AudioTap, KeepsOnlyTheNewestFramesOfAWriteLargerThanItself) {
    AudioTap tap(50);
    // A single write of 120 into room for 50 keeps frames 70 to 119, and the 70 in front count as
    // dropped just as if they had come in separate writes.
    tap.write(numberedFrames(0, 120).data(), 120);
    std::vector<float> out(2 * 50);

    const TapRead read = tap.read(out);
    EXPECT_EQ(read.frames, 50u);
    EXPECT_EQ(read.droppedFrames, 70u);
    EXPECT_EQ(out, numberedFrames(70, 50));
}

TEST(AudioTap, SkippingToTheLatestForgetsThePastWithoutCountingItDropped) {
    AudioTap tap(100);
    tap.write(numberedFrames(0, 250).data(), 250);
    // The 250 frames before the skip include 150 that had already been overwritten; the skip
    // clears that loss as well, so the next read reports none. Time is not reset: the next frame
    // is still number 250.
    tap.skipToLatest();
    tap.write(numberedFrames(250, 10).data(), 10);
    std::vector<float> out(2 * 100);

    const TapRead read = tap.read(out);
    EXPECT_EQ(read.frames, 10u);
    EXPECT_EQ(read.droppedFrames, 0u);
    EXPECT_DOUBLE_EQ(read.firstFrameSeconds, 250.0 / kMixRate);
}

TEST(AudioTap, AReaderWithItsOwnCursorGetsEveryFrameWhateverTheTapsOwnReaderTakes) {
    AudioTap tap(100);
    TapCursor cursor;
    tap.write(numberedFrames(0, 60).data(), 60);
    std::vector<float> out(2 * 100);
    ASSERT_EQ(tap.read(out).frames, 60u);

    TapRead own = tap.read(cursor, out);
    EXPECT_EQ(own.frames, 60u) << "the tap's own reader took nothing from this one";
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 120), numberedFrames(0, 60));

    // Only the cursor falls behind: its losses are its own.
    tap.write(numberedFrames(60, 70).data(), 70);
    ASSERT_EQ(tap.read(out).frames, 70u);
    tap.write(numberedFrames(130, 60).data(), 60);
    ASSERT_EQ(tap.read(out).frames, 60u);
    // The cursor stopped at frame 60 and 190 are now written, so the tap holds 90 to 189. Frames
    // 60 to 89 are the 30 this reader lost.
    own = tap.read(cursor, out);
    EXPECT_EQ(own.frames, 100u);
    EXPECT_EQ(own.droppedFrames, 30u);
    EXPECT_DOUBLE_EQ(own.firstFrameSeconds, 90.0 / kMixRate);
    EXPECT_EQ(out, numberedFrames(90, 100));
    EXPECT_EQ(tap.droppedFrames(), 0u) << "the tap's own reader kept up";

    // Skipping with a cursor moves only that reader, to frame 190, the next one to be written.
    tap.skipToLatest(cursor);
    tap.write(numberedFrames(190, 5).data(), 5);
    own = tap.read(cursor, out);
    EXPECT_EQ(own.frames, 5u);
    EXPECT_DOUBLE_EQ(own.firstFrameSeconds, 190.0 / kMixRate);
}

}  // namespace
}  // namespace brindle::audio
