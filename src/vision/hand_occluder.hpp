// A hand-like occluder for the virtual desk: a palm with four fingers and a thumb, in skin tones
// with soft shading, drawn close to the lens (so it is not part of the desk's geometry).
#pragma once

#include <opencv2/core.hpp>

#include "vision/desk_path.hpp"

namespace brindle::vision {

// The hand's coverage (CV_8UC1, 0..255, anti-aliased) for a frame of `frameSize`; all zero when the
// key has no hand.
cv::Mat drawHandMask(cv::Size frameSize, const HandKey& hand);

// Blends a skin-coloured hand into `canvas` (CV_32FC3) through `mask`.
void paintHand(cv::Mat& canvas, const cv::Mat& mask);

}  // namespace brindle::vision
