#include "desktop/bindings/tracking/camera_status.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace brindle::tracking {
namespace {

// One frame of a run: the camera's state, whether a target is found, and the status expected.
struct Frame {
    double seconds;
    CameraState state;
    bool found;
    CameraStatus expected;
};

struct Run {
    const char* name;
    TargetKind kind;
    std::vector<Frame> frames;
};

class CameraStatusRuns : public ::testing::TestWithParam<Run> {};

TEST_P(CameraStatusRuns, SaysWhatTheCameraIsDoing) {
    CameraStatusClock clock;
    int index = 0;
    for (const Frame& f : GetParam().frames) {
        EXPECT_EQ(clock.advance(f.seconds, f.state, f.found, GetParam().kind), f.expected)
            << "frame " << index;
        ++index;
    }
}

constexpr auto R = CameraState::Running;
constexpr auto Q = CameraStatus::Quiet;

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraStatusRuns,
    ::testing::Values(
        // The hint waits for 3 s of a running camera with nothing found, not for the start.
        Run{"HintAfterThreeSecondsOfRunning",
            TargetKind::Cards,
            {{5.0, CameraState::Starting, false, Q},
             {2.9, R, false, Q},
             {0.2, R, false, CameraStatus::PointAtCard},
             {1.0, R, false, CameraStatus::PointAtCard}}},
        // A found target puts the hint away, and the wait starts again once it is lost.
        Run{"FoundRestartsTheWait",
            TargetKind::Pages,
            {{3.5, R, false, CameraStatus::PointAtPage},
             {0.1, R, true, Q},
             {2.5, R, false, Q},
             {0.4, R, false, Q},
             {0.2, R, false, CameraStatus::PointAtPage}}},
        // A camera that stops says why, whatever was found before.
        Run{"EndedAndFailedSayWhy",
            TargetKind::Cards,
            {{1.0, R, true, Q},
             {0.1, CameraState::Ended, false, CameraStatus::CameraEnded},
             {0.1, CameraState::Failed, false, CameraStatus::CameraFailed},
             {0.1, CameraState::None, false, CameraStatus::NoCamera}}},
        // A camera that came back after a failure waits the whole time again.
        Run{"NoHintCarriedOverAFailure",
            TargetKind::Cards,
            {{2.5, R, false, Q},
             {0.1, CameraState::Failed, false, CameraStatus::CameraFailed},
             {1.0, R, false, Q}}}),
    [](const ::testing::TestParamInfo<Run>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace brindle::tracking
