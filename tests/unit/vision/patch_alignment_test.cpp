/*
 * Checks that a patch of a reference picture is found in a frame to a fraction of a pixel, and
 * refused when a match would mean nothing. The tests make their frames by shifting, blurring or
 * swapping a procedural card, so the right answer is known beforehand. The view handed over says
 * where the patch is expected, and the result is judged against the known place.
 */
#include "vision/patch_alignment.hpp"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include "vision/target_database.hpp"
#include "vision/testing/procedural_targets.hpp"

namespace brindle::vision {
namespace {

cv::Mat cardGrey() {
    return referenceGrey(testing::makeCardPicture(3));
}

// Content at p in the picture lands at p + shift in the result, because warpAffine inverts the
// matrix itself unless told otherwise. The tests rely on this sign when they expect point + shift.
cv::Mat shifted(const cv::Mat& picture, cv::Point2f shift) {
    cv::Mat out;
    const cv::Matx23d move(1.0, 0.0, shift.x, 0.0, 1.0, shift.y);
    cv::warpAffine(picture, out, move, picture.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return out;
}

// Predicts no motion at all: same point in picture and frame, identity map. Any real shift is left
// for alignPatch to find.
PatchView viewAt(cv::Point2f point) {
    PatchView view;
    view.picturePoint = point;
    view.framePoint = point;
    view.frameToPicture = cv::Matx22f::eye();
    return view;
}

// A corner of the card with texture in every direction.
cv::Point2f texturedPoint(const cv::Mat& picture) {
    std::vector<cv::Point2f> corners;
    cv::goodFeaturesToTrack(picture(cv::Rect(100, 100, 120, 120)), corners, 1, 0.01, 10.0);
    // The corner is relative to the 120 by 120 window, so the window's origin is added back.
    return corners.front() + cv::Point2f(100.0f, 100.0f);
}

TEST(PatchAlignment, FindsAShiftedPatchToAFractionOfAPixel) {
    const cv::Mat picture = cardGrey();
    const cv::Point2f point = texturedPoint(picture);
    for (const cv::Point2f shift :
         {cv::Point2f(0.0f, 0.0f), cv::Point2f(1.3f, -0.6f), cv::Point2f(-1.8f, 0.9f)}) {
        const std::optional<cv::Point2f> found =
            alignPatch(picture, shifted(picture, shift), viewAt(point), PatchAlignmentConfig{});
        ASSERT_TRUE(found) << "shift " << shift;
        EXPECT_LT(cv::norm(*found - (point + shift)), 0.05) << "shift " << shift;
    }
}

TEST(PatchAlignment, RefusesAFlatPatchAndAPatchTheFrameDoesNotShow) {
    const cv::Mat picture = cardGrey();
    const cv::Mat blank(picture.size(), CV_8UC1, cv::Scalar(200));
    const cv::Point2f point = texturedPoint(picture);
    // The blank image stands in for the reference here. In the next call the reference has texture
    // but the frame shows another card.
    EXPECT_FALSE(alignPatch(blank, picture, viewAt(point), PatchAlignmentConfig{}));
    EXPECT_FALSE(alignPatch(picture, referenceGrey(testing::makeCardPicture(8)), viewAt(point),
                            PatchAlignmentConfig{}));
    EXPECT_FALSE(alignPatch(picture, picture, viewAt({2.0f, 2.0f}), PatchAlignmentConfig{}))
        << "the patch leaves the frame";
}

TEST(PatchAlignment, MatchesASmearedFrameWhenTheStreakIsDrawnToo) {
    const cv::Mat picture = cardGrey();
    cv::Mat smeared;
    cv::blur(picture, smeared, cv::Size(9, 1));  // a 9-pixel horizontal streak
    PatchView view = viewAt(texturedPoint(picture));
    const float sharp = patchCorrelation(picture, smeared, view, PatchAlignmentConfig{}).value_or(-1.0f);
    // The streak as a vector in frame pixels: 9 across and 0 down, like the 9 by 1 box above.
    view.blur = {9.0f, 0.0f};
    const float drawnSmeared =
        patchCorrelation(picture, smeared, view, PatchAlignmentConfig{}).value_or(-1.0f);
    EXPECT_GT(drawnSmeared, 0.97f);
    EXPECT_GT(drawnSmeared, sharp + 0.05f);
    const std::optional<cv::Point2f> found = alignPatch(picture, smeared, view, PatchAlignmentConfig{});
    ASSERT_TRUE(found);
    EXPECT_LT(cv::norm(*found - view.picturePoint), 0.25);
}

}  // namespace
}  // namespace brindle::vision
