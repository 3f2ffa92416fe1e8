// A folder of still images played as a camera, in file-name order. Every image must have the size
// of the first one; files that are not images are skipped with a warning.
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
    std::filesystem::path folder_;
    ImageFolderConfig config_;
    std::vector<std::filesystem::path> files_;
    std::size_t next_ = 0;
    std::int64_t frameIndex_ = 0;
    cv::Size size_;
};

}  // namespace brindle::vision
