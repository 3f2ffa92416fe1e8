// Drawing of flat printed images (the targets and the desk top) into a synthetic frame.
//
// Each picture has a pyramid of halved copies so a far-away target is drawn from a copy of about
// its on-screen size, as a lens would blur it, rather than sampled with aliasing. Edges are drawn
// with partial coverage so the image's corners land where the geometry says, to a fraction of a
// pixel.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <opencv2/core.hpp>

namespace brindle::vision {

class TexturePyramid {
  public:
    TexturePyramid() = default;
    // CV_8UC3; shared, not copied. With `ready`, the picture's pixels may still be on their way:
    // making a level from them first calls it, and it returns once they are there.
    explicit TexturePyramid(const cv::Mat& rgb, std::function<void()> ready = {});

    cv::Size size() const { return rgb_.size(); }
    bool empty() const { return rgb_.empty(); }

    // Composites the picture onto `canvas` (CV_32FC3, values 0..255) through the homography from
    // level-0 pixels to canvas pixels. `coverage` (CV_32FC1, same size, or empty) receives the
    // picture's coverage. Pictures that would be seen from behind or at infinity are skipped.
    void drawInto(cv::Mat& canvas, const cv::Matx33d& homography, cv::Mat* coverage = nullptr) const;

    // Lets go of the levels made since the last call when none was drawn since then: a picture out
    // of view holds only its 8-bit copy. Levels are made again, the same, when next drawn.
    void releaseUndrawn() const;
    // Bytes held by the levels made so far.
    std::size_t levelBytes() const;

  private:
    // A level is made from the level below it the first time it is drawn (copies of this pyramid
    // share them), so a picture costs the levels its on-screen sizes need, not all of them.
    struct Levels {
        std::mutex mutex;
        // Premultiplied colour and alpha 1, as 8 or 16 bits where that holds the values exactly,
        // else CV_32FC4; empty until made.
        std::vector<cv::Mat> made;
        std::vector<char> opaque;  // per level: every pixel's alpha is exactly 1
        bool drawn = false;
    };
    // The level, made if need be; `opaque` receives whether its alpha is 1 throughout.
    cv::Mat levelAt(int index, bool* opaque) const;

    cv::Mat rgb_;
    std::function<void()> ready_;
    int levelCount_ = 0;
    std::shared_ptr<Levels> levels_;
};

// Fills the part of `canvas` above the horizon of a plane (where a homography from the plane to
// the canvas has no points in front of the camera) with `colour`.
void fillBeyondHorizon(cv::Mat& canvas, const cv::Matx33d& planeToCanvas, const cv::Scalar& colour);

// A procedural wooden desk top: grain along x, knots and fine speckle. Deterministic per seed.
cv::Mat makeDeskTexture(cv::Size size, unsigned seed);

}  // namespace brindle::vision
