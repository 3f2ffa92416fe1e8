// The virtual desk: a synthetic camera looking at printed targets on a wooden desk.
//
// It renders each frame from the scene's keyframed paths (camera, targets, light, hands) through a
// pinhole camera, with motion blur along the motion during the exposure, optionally a rolling
// shutter, glare and defocus, sensor noise and JPEG artefacts, and reports for every target its true
// pose, its four image corners (where the rows that show them were read, under a rolling shutter)
// and how much of it is seen. Frames depend only on the configuration and the frame index, so a
// sequence is the same on every run and frames can be rendered in any order.
//
// It does not model lens distortion or auto-exposure.
//
// Use: fill a `VirtualDeskConfig` (targets, one path per target, camera path, optional light and
// hands; or take the paths from `makeRandomPaths`), construct, `open()`, then `nextFrame()` or
// `renderFrame(index)`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "vision/camera_source.hpp"
#include "vision/desk_effects.hpp"
#include "vision/desk_path.hpp"
#include "vision/desk_renderer.hpp"
#include "vision/printed_target.hpp"

namespace brindle::vision {

struct VirtualDeskConfig {
    cv::Size frameSize{640, 480};
    std::optional<CameraIntrinsics> intrinsics;  // default: 60 degrees horizontal field of view
    double framesPerSecond = 30.0;
    int frameCount = 300;
    std::uint64_t seed = 1;
    std::vector<PrintedTarget> targets;
    std::vector<TargetPath> targetPaths;  // one per target, same order; a missing path lies at the centre
    // One per target, same order, or none: a target's picture may be filled in after open(), and
    // the desk calls its wait, which returns once the pixels are there, whenever it makes the
    // picture's levels (so a desk of many large pictures starts at once and reads them while it
    // runs, or as it comes to them). The frames are the same either way.
    std::vector<std::function<void()>> picturesReady;
    CameraPath camera;
    LightingPath lighting;
    std::vector<HandPath> hands;
    GlarePath glare;
    SensorConfig sensor;
    double deskWidthMetres = 1.6;
    double deskHeightMetres = 1.0;
};

class VirtualDesk final : public CameraSource {
  public:
    explicit VirtualDesk(VirtualDeskConfig config);

    Status<> open() override;
    cv::Size frameSize() const override { return config_.frameSize; }
    CameraIntrinsics intrinsics() const override { return intrinsics_; }
    bool nextFrame(CameraFrame& frame) override;
    std::string description() const override { return "virtual desk"; }

    void renderFrame(std::int64_t index, CameraFrame& frame) const;
    // Ground truth alone, without drawing the frame.
    std::vector<TargetTruth> truthAt(double timeSeconds) const;
    const VirtualDeskConfig& config() const { return config_; }

  private:
    struct PlacedTarget {
        std::size_t index;
        Pose pose;
        cv::Matx33d homography;
        bool inFront;
    };

    std::vector<PlacedTarget> placeTargets(double timeSeconds) const;
    cv::Mat handMaskAt(double timeSeconds) const;
    // Draws the frame rows `rows` of the scene as it is at `timeSeconds`.
    void drawScene(double timeSeconds, cv::Range rows, cv::Mat& canvas) const;
    // The rows as the sensor gathers them around `timeSeconds`: averaged over the exposure.
    cv::Mat exposeRows(double timeSeconds, cv::Range rows) const;
    int blurSamples(double timeSeconds) const;
    // When the row at `y` was read, for a frame taken at `timeSeconds`.
    double rowTime(double timeSeconds, double y) const;
    Corners shutteredCorners(std::size_t target, double timeSeconds) const;

    VirtualDeskConfig config_;
    CameraIntrinsics intrinsics_;
    std::vector<TexturePyramid> targetPictures_;
    TexturePyramid deskPicture_;
    std::int64_t nextIndex_ = 0;
};

}  // namespace brindle::vision
