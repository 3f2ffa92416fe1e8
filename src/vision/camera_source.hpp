// Camera sources: where the tracker's frames come from.
//
// Every source hands out RGB frames (CV_8UC3, red first) with a timestamp in seconds, and knows the
// pinhole intrinsics of its camera. Synthetic sources (the virtual desk) also fill in the ground
// truth of every target in every frame; real sources leave it empty.
//
// Frames are at least kMinFrameSide on each side and within ImageBudget::cameraFrame(); a source
// skips (a folder) or refuses (a device at open) anything else, and no OpenCV exception leaves a
// source: its failures are results and log lines.
//
// Use: create a source, `open()` it (the result says why it failed), then call `nextFrame()` until
// it returns false (end of a file or folder, or a device failure, which is logged). Sources are
// not thread-safe; one thread reads a source (the tracker thread does).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "base/image_budget.hpp"
#include "base/result.hpp"
#include "vision/camera_model.hpp"

namespace brindle::vision {

// The smallest frame the tracker takes: it describes frames with ORB, whose 31-pixel patches are
// kept 31 pixels away from the border, so a smaller frame has no room for a single feature (and
// ORB's own pyramid of a frame of a few pixels fails inside OpenCV).
inline constexpr int kMinFrameSide = 64;

enum class Visibility { NotVisible, PartlyVisible, FullyVisible };

// What a synthetic camera knows about one target in one frame.
struct TargetTruth {
    std::string name;
    Pose pose;        // target to camera, metres
    Corners corners;  // image corners in the frame, pixels
    Visibility visibility = Visibility::NotVisible;
    double visibleFraction = 0.0;  // share of the target's projected area that is seen
};

struct CameraFrame {
    cv::Mat rgb;
    double timestampSeconds = 0.0;
    std::int64_t index = 0;
    std::vector<TargetTruth> truth;  // empty for real cameras

    const TargetTruth* truthFor(const std::string& name) const;
};

class CameraSource {
  public:
    virtual ~CameraSource() = default;

    virtual Status<> open() = 0;
    virtual cv::Size frameSize() const = 0;
    virtual CameraIntrinsics intrinsics() const = 0;
    // Fills `frame` with the next image; false at the end of the stream or on a device failure.
    virtual bool nextFrame(CameraFrame& frame) = 0;
    virtual std::string description() const = 0;
};

}  // namespace brindle::vision
