#include "vision/image_folder_source.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>
#include <utility>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "base/log.hpp"

namespace brindle::vision {
namespace {

bool hasImageExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::array<std::string, 5> known{".png", ".jpg", ".jpeg", ".bmp", ".ppm"};
    return std::find(known.begin(), known.end(), extension) != known.end();
}

}  // namespace

ImageFolderSource::ImageFolderSource(std::filesystem::path folder, ImageFolderConfig config)
    : folder_(std::move(folder)), config_(config) {}

Status<> ImageFolderSource::open() {
    files_.clear();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error) && hasImageExtension(it->path())) files_.push_back(it->path());
    if (error) return Error{"cannot list " + description() + ": " + error.message()};
    std::sort(files_.begin(), files_.end());
    if (files_.empty()) return Error{description() + " holds no images"};
    const cv::Mat first = cv::imread(files_.front().string(), cv::IMREAD_COLOR);
    if (first.empty()) return Error{"cannot decode '" + files_.front().string() + "'"};
    size_ = first.size();
    next_ = 0;
    frameIndex_ = 0;
    return {};
}

CameraIntrinsics ImageFolderSource::intrinsics() const {
    return CameraIntrinsics::fromHorizontalFov(size_, config_.horizontalFovDegrees);
}

bool ImageFolderSource::nextFrame(CameraFrame& frame) {
    while (next_ < files_.size()) {
        const std::filesystem::path& path = files_[next_++];
        const cv::Mat bgr = cv::imread(path.string(), cv::IMREAD_COLOR);
        if (bgr.empty() || bgr.size() != size_) {
            logWarning("vision: skipping '" + path.string() + "': not an image of the folder's size");
            continue;
        }
        cv::cvtColor(bgr, frame.rgb, cv::COLOR_BGR2RGB);
        frame.index = frameIndex_;
        frame.timestampSeconds = static_cast<double>(frameIndex_) / config_.framesPerSecond;
        frame.truth.clear();
        ++frameIndex_;
        return true;
    }
    return false;
}

}  // namespace brindle::vision
