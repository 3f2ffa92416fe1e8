/*
 * Delivers RGB frames from a camera device or a video file, with the device index choosing between
 * them: negative means file. Opening fixes the frame size that later reads must match and that
 * default intrinsics are computed from. OpenCV exceptions are turned into an error status or an
 * end of stream at the two public entry points.
 */
#include "vision/video_capture_source.hpp"

#include <chrono>
#include <exception>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "base/log.hpp"

namespace brindle::vision {

VideoCaptureSource::VideoCaptureSource(int deviceIndex, std::string path, VideoCaptureConfig config)
    : deviceIndex_(deviceIndex), path_(std::move(path)), config_(config) {}

VideoCaptureSource VideoCaptureSource::device(int deviceIndex, VideoCaptureConfig config) {
    return VideoCaptureSource(deviceIndex, {}, config);
}

VideoCaptureSource VideoCaptureSource::file(std::string path, VideoCaptureConfig config) {
    return VideoCaptureSource(-1, std::move(path), config);
}

Status<> VideoCaptureSource::open() {
    try {
        return openCapture();
    } catch (const std::exception& e) {
        return Error{"cannot open " + description() + ": " + e.what()};
    }
}

Status<> VideoCaptureSource::openCapture() {
    const bool isDevice = deviceIndex_ >= 0;
    const bool opened = isDevice ? capture_.open(deviceIndex_, cv::CAP_V4L2) : capture_.open(path_);
    if (!opened) return Error{"cannot open " + description()};
    // The size is only a request, so it is set before the actual size is read back below.
    if (isDevice) {
        capture_.set(cv::CAP_PROP_FRAME_WIDTH, config_.requestedSize.width);
        capture_.set(cv::CAP_PROP_FRAME_HEIGHT, config_.requestedSize.height);
    }
    size_ = cv::Size(static_cast<int>(capture_.get(cv::CAP_PROP_FRAME_WIDTH)),
                     static_cast<int>(capture_.get(cv::CAP_PROP_FRAME_HEIGHT)));
    if (size_.width <= 0 || size_.height <= 0) return Error{description() + " reports no frame size"};
    if (size_.width < kMinFrameSide || size_.height < kMinFrameSide)
        return Error{description() + " delivers " + std::to_string(size_.width) + "x" +
                     std::to_string(size_.height) + " frames, smaller than a camera frame (" +
                     std::to_string(kMinFrameSide) + " pixels a side)"};
    if (Status<> fits = ImageBudget::cameraFrame().admit(size_.width, size_.height); !fits)
        return Error{description() + " refused: " + fits.error().message};
    const double fps = capture_.get(cv::CAP_PROP_FPS);
    // A rate outside this range, such as 0, leaves fps_ as it was, which keeps the division in
    // readFrame() sensible.
    if (fps > 1.0 && fps < 1000.0) fps_ = fps;
    frameIndex_ = 0;
    return {};
}

CameraIntrinsics VideoCaptureSource::intrinsics() const {
    if (config_.intrinsics) return *config_.intrinsics;
    // Uses size_, so without configured intrinsics this needs a successful open() first.
    return CameraIntrinsics::fromHorizontalFov(size_, config_.horizontalFovDegrees);
}

bool VideoCaptureSource::nextFrame(CameraFrame& frame) {
    try {
        return readFrame(frame);
    } catch (const std::exception& e) {
        logError("vision: " + description() + " failed: " + e.what() + "; stopping");
        return false;
    }
}

bool VideoCaptureSource::readFrame(CameraFrame& frame) {
    // The end of a file and a failed read look the same to the caller: both return false.
    if (!capture_.isOpened() || !capture_.read(bgr_) || bgr_.empty()) return false;
    // The intrinsics belong to the size found at opening, so frames of another size would give
    // wrong poses.
    if (bgr_.size() != size_) {
        logWarning("vision: " + description() + " changed its frame size; stopping");
        return false;
    }
    cv::cvtColor(bgr_, frame.rgb, cv::COLOR_BGR2RGB);
    frame.index = frameIndex_++;
    if (deviceIndex_ >= 0) {
        // Device frames are stamped after reading and conversion, on a monotonic clock with an
        // arbitrary origin; only differences between stamps mean anything.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        frame.timestampSeconds = std::chrono::duration<double>(now).count();
    } else {
        // File time follows from the frame count: index 45 at 30 fps gives 1.5 s, however fast
        // frames are read.
        frame.timestampSeconds = static_cast<double>(frame.index) / fps_;
    }
    // Callers reuse the frame object, so entries left from earlier use must go.
    frame.truth.clear();
    return true;
}

std::string VideoCaptureSource::description() const {
    return deviceIndex_ >= 0 ? "camera device " + std::to_string(deviceIndex_) : "video file '" + path_ + "'";
}

}  // namespace brindle::vision
