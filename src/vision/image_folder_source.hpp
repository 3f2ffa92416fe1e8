// A folder of still images played as a camera, in file-name order. The first picture that makes a
// frame sets the size; pictures of another size, smaller than kMinFrameSide, over the camera-frame
// budget (refused from their header, before decoding), or not pictures at all are skipped with a
// log line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "vision/camera_source.hpp"

namespace brindle::vision {

struct ImageFolderConfig {
    double framesPerSecond = 30.0;
    double horizontalFovDegrees = 60.0;
};

class ImageFolderSource final : public CameraSource {
  public:
    explicit ImageFolderSource(std::filesystem::path folder, ImageFolderConfig config = {});

    Status<> open() override;
    cv::Size frameSize() const override { return size_; }
    CameraIntrinsics intrinsics() const override;
    bool nextFrame(CameraFrame& frame) override;
    std::string description() const override { return "image folder '" + folder_.string() + "'"; }

  private:
    // The next file's frame (BGR), skipping and logging those that make none; empty at the end.
    cv::Mat nextPicture();

    std::filesystem::path folder_;
    ImageFolderConfig config_;
    std::vector<std::filesystem::path> files_;
    std::size_t next_ = 0;
    std::int64_t frameIndex_ = 0;
    cv::Size size_;
};

}  // namespace brindle::vision
