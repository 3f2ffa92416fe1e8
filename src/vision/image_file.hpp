// Picture files read for the vision code (camera folders, printed targets), decoded by OpenCV only
// after their header passed the use's budget.
//
// OpenCV's imread allocates whatever size a file's header names, so the size is read here first,
// from the PNG IHDR chunk, the JPEG start-of-frame marker, or the BMP or PPM header; a file of
// any other kind, or over its budget, is refused without decoding a pixel. No OpenCV exception
// leaves these functions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include <opencv2/core.hpp>

#include "base/image_budget.hpp"
#include "base/result.hpp"

namespace brindle::vision {

// The picture's size as its header gives it; an error for an unknown or damaged header.
Result<cv::Size> probeImageSize(std::span<const std::uint8_t> bytes);

// The file's picture as BGR (CV_8UC3), as cv::imread gives it.
Result<cv::Mat> readImageFile(const std::filesystem::path& path, const ImageBudget& budget);

}  // namespace brindle::vision
