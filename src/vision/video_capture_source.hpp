// A camera device (V4L2) or a video file, read through OpenCV's video capture.
//
// Real cameras do not report their intrinsics, so they are derived from a horizontal field of
// view (a typical webcam has about 60 degrees) unless given explicitly.
#pragma once

#include <optional>
#include <string>

#include <opencv2/videoio.hpp>

#include "vision/camera_source.hpp"

namespace brindle::vision {

struct VideoCaptureConfig {
    double horizontalFovDegrees = 60.0;
    std::optional<CameraIntrinsics> intrinsics;  // overrides the field of view when set
    cv::Size requestedSize{640, 480};            // devices only; files keep their size
};

class VideoCaptureSource final : public CameraSource {
  public:
    static VideoCaptureSource device(int deviceIndex, VideoCaptureConfig config = {});
    static VideoCaptureSource file(std::string path, VideoCaptureConfig config = {});

    Status<> open() override;
    cv::Size frameSize() const override { return size_; }
    CameraIntrinsics intrinsics() const override;
    bool nextFrame(CameraFrame& frame) override;
    std::string description() const override;

  private:
    VideoCaptureSource(int deviceIndex, std::string path, VideoCaptureConfig config);
    // open() and nextFrame() without the guard that turns OpenCV's exceptions into results.
    Status<> openCapture();
    bool readFrame(CameraFrame& frame);

    int deviceIndex_ = -1;
    std::string path_;
    VideoCaptureConfig config_;
    cv::VideoCapture capture_;
    cv::Size size_;
    double fps_ = 30.0;
    std::int64_t frameIndex_ = 0;
    cv::Mat bgr_;
};

}  // namespace brindle::vision
