// Following one small patch of a target's picture into a frame.
//
// The patch is drawn as the current estimate says the camera sees it there: the local affine part
// of the target's homography gives its scale, rotation and tilt. A Lucas-Kanade search over
// translation (inverse compositional, so the patch's gradients are computed once) then finds where
// the frame shows it. A moving camera smears the frame, so the patch is smeared the same way, along
// the point's expected streak, and a lens out of focus blurs it, so the patch is blurred by the
// same disc. Both sides are normalised to zero mean and unit variance, so lighting
// and print contrast do not matter, and the final normalised correlation says whether the frame
// really shows the patch (a hand, a glare or colouring over the picture make it drop).
#pragma once

#include <optional>

#include <opencv2/core.hpp>

namespace brindle::vision {

struct PatchAlignmentConfig {
    int halfWindow = 5;  // the compared patch is (2 * halfWindow + 1) pixels square; at most 8
    int maxIterations = 10;
    float minCorrelation = 0.8f;
    float minTexture = 0.02f;  // smallest gradient eigenvalue per pixel of the normalised patch
};

// Where one point of the picture is expected in the frame, and how the picture looks around it.
struct PatchView {
    cv::Point2f picturePoint;      // in the picture's pixels
    cv::Point2f framePoint;        // the estimate, in the frame's pixels
    cv::Matx22f frameToPicture;    // picture offset per pixel of frame offset, near the point
    cv::Point2f blur{0.0f, 0.0f};  // the streak the point draws during the exposure, frame pixels
    float defocus = 0.0f;          // radius of the lens's blur disc, frame pixels
};

// The frame position that shows the picture's patch, or nothing when the patch has too little
// texture, leaves the frame, or does not correlate well enough. `picture` and `frame` are CV_8UC1.
std::optional<cv::Point2f> alignPatch(const cv::Mat& picture, const cv::Mat& frame, const PatchView& view,
                                      const PatchAlignmentConfig& config);

// The normalised correlation (-1 to 1) of the drawn patch with the frame right at the view's frame
// point, without searching; nothing when the patch has too little texture or leaves the frame.
std::optional<float> patchCorrelation(const cv::Mat& picture, const cv::Mat& frame, const PatchView& view,
                                      const PatchAlignmentConfig& config);

}  // namespace brindle::vision
