/*
 * Turns a sorted list of files into camera frames, decoding one picture at a time. open() builds
 * the list and finds the first usable picture, whose size the later ones must match and
 * intrinsics() relies on, so it has to succeed before frames are asked for. nextPicture() moves
 * through the files and nextFrame() converts what it returns to RGB. The file position and the
 * frame number are counted separately, because skipped files yield no frame.
 */
#include "vision/image_folder_source.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "base/log.hpp"
#include "vision/image_file.hpp"

namespace brindle::vision {
namespace {

bool hasImageExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lower case lets "A.JPG" match; the unsigned char parameter is needed because std::tolower is
    // undefined for negative values.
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
    // The error_code overloads report instead of throwing, so a folder that cannot be listed
    // leaves the loop for the check below.
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error) && hasImageExtension(it->path())) files_.push_back(it->path());
    if (error) return Error{"cannot list " + description() + ": " + error.message()};
    // Directory order is unspecified. Names sort as text, so "10.png" comes before "2.png".
    std::sort(files_.begin(), files_.end());
    if (files_.empty()) return Error{description() + " holds no images"};
    // An empty size lets nextPicture() accept any size for the first picture, also when the folder
    // is opened again.
    size_ = cv::Size();
    next_ = 0;
    frameIndex_ = 0;
    // Decoded here only for its size, and once more by the first nextFrame().
    const cv::Mat first = nextPicture();
    if (first.empty()) return Error{description() + " holds no picture that makes a camera frame"};
    size_ = first.size();
    --next_;  // nextFrame() starts at this picture; the files skipped before it stay skipped
    return {};
}

cv::Mat ImageFolderSource::nextPicture() {
    while (next_ < files_.size()) {
        // Moves on before reading, so a file that fails is not tried again.
        const std::filesystem::path& path = files_[next_++];
        Result<cv::Mat> bgr = readImageFile(path, ImageBudget::cameraFrame());
        if (!bgr) {
            logError("vision: skipping a frame of " + description() + ": " + bgr.error().message);
            continue;
        }
        const cv::Size size = bgr.value().size();
        if (size.width < kMinFrameSide || size.height < kMinFrameSide) {
            logError("vision: skipping '" + path.string() + "': " + std::to_string(size.width) + "x" +
                     std::to_string(size.height) + " is smaller than a camera frame (" +
                     std::to_string(kMinFrameSide) + " pixels a side)");
            continue;
        }
        if (!size_.empty() && size != size_) {
            logWarning("vision: skipping '" + path.string() + "': not an image of the folder's size");
            continue;
        }
        return std::move(bgr).value();
    }
    return {};
}

CameraIntrinsics ImageFolderSource::intrinsics() const {
    return CameraIntrinsics::fromHorizontalFov(size_, config_.horizontalFovDegrees);
}

bool ImageFolderSource::nextFrame(CameraFrame& frame) {
    const cv::Mat bgr = nextPicture();
    if (bgr.empty()) return false;
    cv::cvtColor(bgr, frame.rgb, cv::COLOR_BGR2RGB);
    frame.index = frameIndex_;
    // Time follows delivered frames, not files: at 30 frames per second frame 15 is at 0.5 s,
    // however many files were skipped.
    frame.timestampSeconds = static_cast<double>(frameIndex_) / config_.framesPerSecond;
    // The caller may reuse a frame that still holds entries from before.
    frame.truth.clear();
    ++frameIndex_;
    return true;
}

}  // namespace brindle::vision
