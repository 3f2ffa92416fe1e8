// A camera frame as a pyramid of grey images, each half the size of the one before, built once per
// frame and shared by the alignment of every tracked target and by the search.
//
// Levels come from Gaussian smoothing and dropping every other pixel, so pixel (x, y) of level k
// sits over pixel (x, y) * 2^k of level 0: `toLevel` and `fromLevel` convert between them.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace brindle::vision {

class FramePyramid {
  public:
    // Rebuilds from a grey frame (CV_8UC1, referenced, not copied) with at most `levels` levels; the
    // pyramid stops before a level whose shorter side would drop below 16 pixels.
    void build(const cv::Mat& grey, int levels);

    int levels() const { return static_cast<int>(levels_.size()); }
    const cv::Mat& level(int index) const { return levels_[static_cast<std::size_t>(index)]; }
    cv::Size size() const { return levels_.empty() ? cv::Size() : levels_.front().size(); }

    static cv::Point2f toLevel(const cv::Point2f& p, int level) { return p * (1.0f / scale(level)); }
    static cv::Point2f fromLevel(const cv::Point2f& p, int level) { return p * scale(level); }
    static float scale(int level) { return static_cast<float>(1 << level); }

  private:
    std::vector<cv::Mat> levels_;
};

}  // namespace brindle::vision
