/*
 * Turns one frame's camera state and tracking result into the message to show, carrying only the
 * time spent searching from one call to the next.
 */
#include "desktop/bindings/tracking/camera_status.hpp"

namespace brindle::tracking {

CameraStatus CameraStatusClock::advance(double seconds, CameraState state, bool targetFound,
                                        TargetKind kind) {
    if (state != CameraState::Running || targetFound) searching_ = 0.0;
    switch (state) {
        case CameraState::None:
            return CameraStatus::NoCamera;
        case CameraState::Failed:
            return CameraStatus::CameraFailed;
        case CameraState::Ended:
            return CameraStatus::CameraEnded;
        case CameraState::Starting:
            return CameraStatus::Quiet;
        case CameraState::Running:
            break;
    }
    if (targetFound) return CameraStatus::Quiet;
    // With steps of 0.5 s, five frames without a target add up to 2.5 and stay quiet; the sixth
    // reaches 3.0 and gets the hint.
    searching_ += seconds;
    if (searching_ < kHintSeconds) return CameraStatus::Quiet;
    return kind == TargetKind::Pages ? CameraStatus::PointAtPage : CameraStatus::PointAtCard;
}

}  // namespace brindle::tracking
