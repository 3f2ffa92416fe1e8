// The constant-rate frame pacer and the sound timeline of the recorder, as tables of stamps.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/backends/video/frame_pacer.hpp"
#include "desktop/backends/video/sample_placer.hpp"

namespace brindle::video {
namespace {

struct PacerCase {
    const char* name;
    std::vector<double> stamps;
    double end;
    std::vector<int> copies;  // per stamp, then the repeats to the end
};

// A picture with stamp t brings the total to floor(30 t) + 1 frames, and its copies are what is
// still missing. In the stall case the picture at 0.1 s belongs to frame 3, so it fills frames 1
// to 3, and two more copies reach the 6 frames of 0.2 s. The pacer carries the total along, so
// stamps go in order and the end comes last.
TEST(FramePacer, RepeatsLatePicturesDropsEarlyOnesAndFillsToTheEnd) {
    const std::vector<PacerCase> cases = {
        {"steady", {0, 1 / 30.0, 2 / 30.0}, 0.1, {1, 1, 1, 0}},
        {"a stall repeats the next picture", {0, 0.1}, 0.2, {1, 3, 2}},
        {"twice the rate drops every other", {0, 1 / 60.0, 2 / 60.0, 3 / 60.0}, 0.1, {1, 0, 1, 0, 1}},
        {"a late first picture fills from 0", {0.05}, 0.1, {2, 1}},
        {"a picture just before the end takes the last frame", {0, 0.099}, 0.1, {1, 2, 0}},
        {"a stamp before the start counts as 0", {-0.2, 0.01}, 1 / 30.0, {1, 0, 0}},
        {"no picture, nothing to repeat", {}, 1.0, {0}},
    };
    for (const PacerCase& c : cases) {
        FramePacer pacer(30);
        std::vector<int> copies;
        for (double t : c.stamps) copies.push_back(pacer.copiesFor(t));
        copies.push_back(pacer.copiesToEnd(c.end));
        EXPECT_EQ(copies, c.copies) << c.name;
    }
}

struct PlacerCase {
    const char* name;
    double stamp;
    std::int64_t frames;
    SamplePlacement expected;
};

// The first block ends at frame 480. A stamp of 0.015 s is frame 720, only 240 off and within the
// tolerance. A stamp of 0.1 s is frame 4800, which leaves 4320 to fill. A stamp of -0.1 s is frame
// -4800, an overlap of 5280: a block of 6000 keeps 720, one of 2000 keeps nothing.
TEST(SamplePlacer, LaysBlocksEndToEndAndOnlyFillsOrCutsRealGaps) {
    // After a first block of 480 frames at 0 (48 kHz, tolerance 960 frames = 20 ms).
    const std::vector<PlacerCase> cases = {
        {"the next block", 0.01, 480, {0, 0, 480}},
        {"jitter ahead is ignored", 0.015, 480, {0, 0, 480}},
        {"jitter behind is ignored", 0.0, 480, {0, 0, 480}},
        {"a gap is filled", 0.1, 480, {4320, 0, 480}},
        {"an overlap is cut", -0.1, 6000, {0, 5280, 720}},
        {"a block wholly before the end is left out", -0.1, 2000, {0, 2000, 0}},
    };
    for (const PlacerCase& c : cases) {
        SamplePlacer placer(48000, 960);
        placer.place(0, 480);
        const SamplePlacement p = placer.place(c.stamp, c.frames);
        EXPECT_EQ(p.silenceBefore, c.expected.silenceBefore) << c.name;
        EXPECT_EQ(p.skip, c.expected.skip) << c.name;
        EXPECT_EQ(p.keep, c.expected.keep) << c.name;
        EXPECT_EQ(placer.end(), 480 + p.silenceBefore + p.keep) << c.name;
    }
    SamplePlacer placer(48000, 960);
    placer.place(0, 480);
    EXPECT_EQ(placer.silenceTo(1.0), 48000 - 480);
    // This is 0 only because the call before moved the end to frame 48000; from frame 480,
    // reaching 0.5 s would take 23520 frames.
    EXPECT_EQ(placer.silenceTo(0.5), 0);
}

}  // namespace
}  // namespace brindle::video
