/*
 * Halves each level from the one before, then trims the vector to the levels really built.
 */
#include "vision/frame_pyramid.hpp"

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace brindle::vision {

void FramePyramid::build(const cv::Mat& grey, int levels) {
    levels_.resize(static_cast<std::size_t>(std::max(1, levels)));
    levels_[0] = grey;
    std::size_t built = 1;
    while (built < levels_.size()) {
        const cv::Mat& finer = levels_[built - 1];
        // A 40-pixel side gives 20 and stops there, since 10 is under 16.
        if (std::min(finer.cols, finer.rows) / 2 < 16) break;
        cv::pyrDown(finer, levels_[built]);
        ++built;
    }
    levels_.resize(built);
}

}  // namespace brindle::vision
