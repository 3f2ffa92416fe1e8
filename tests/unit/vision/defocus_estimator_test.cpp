/*
 * Checks on rendered desk frames that the blur of an unfocused lens can be estimated, and that
 * knowing it helps the refiner. Each scene pairs a frame's grey pyramid with the target's model
 * and its true homography, so errors in finding the card play no part. The first test feeds a
 * dozen such scenes to an estimator; the second refines one blurred scene with and without the
 * blur radius set.
 */
#include "vision/defocus_estimator.hpp"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include "desk_fixtures.hpp"

namespace brindle::vision {
namespace {

// The card of cardPassingThrough at rest, seen through a lens blurring by a disc of `radius` px.
VirtualDeskConfig restingCard(double radius) {
    VirtualDeskConfig config = test::cardPassingThrough();
    // A single key replaces the slide through the view, so the card stays in the middle and no
    // motion blur mixes with the defocus.
    config.targetPaths[0].keys = {{0.0, {0.0, 0.0}, 4.0, 0.0, 0.0}};
    config.sensor.defocusPixels = radius;
    return config;
}

struct Scene {
    FramePyramid pyramid;
    const TargetModel* model = nullptr;
    cv::Matx33d truth;
    Corners corners;
};

Scene sceneOf(const VirtualDeskConfig& config, std::int64_t index) {
    const CameraFrame frame = test::renderFrame(config, index);
    Scene scene;
    cv::Mat grey;
    cv::cvtColor(frame.rgb, grey, cv::COLOR_RGB2GRAY);
    scene.pyramid.build(grey, 3);
    const TargetDatabase& database = *test::smallDatabase();
    // The model pointer outlives this function because smallDatabase keeps its database in a
    // static. The name must be in that database, since the result of find is dereferenced
    // unchecked.
    scene.model = &database.target(*database.find(config.targets[0].name));
    scene.truth = test::trueHomography(*scene.model, frame.truth[0]);
    scene.corners = frame.truth[0].corners;
    return scene;
}

TEST(DefocusEstimator, LearnsHowFarOutOfFocusTheFramesAre) {
    struct Case {
        double radius;
        double low, high;  // of the estimate after a dozen frames
    };
    for (const Case& c : {Case{0.0, 0.0, 0.0}, Case{4.0, 3.0, 5.5}, Case{7.0, 5.5, 8.5}}) {
        const VirtualDeskConfig config = restingCard(c.radius);
        DefocusEstimator estimator;
        const TemplateRefiner refiner;
        for (int i = 0; i < 12; ++i) {
            const Scene scene = sceneOf(config, i);
            estimator.observe(refiner, *scene.model, scene.pyramid, scene.truth, std::nullopt);
        }
        EXPECT_GE(estimator.radius(), c.low) << "blur disc of " << c.radius << " px";
        EXPECT_LE(estimator.radius(), c.high) << "blur disc of " << c.radius << " px";
    }
}

TEST(DefocusEstimator, ItsEstimateLetsTheFinestLevelHoldOnABlurredFrame) {
    const Scene scene = sceneOf(restingCard(6.0), 0);
    TemplateRefiner refiner;
    // Multiplying from the left shifts the result in frame pixels: 4 to the right and 3 up, so the
    // start is 5 px off and the refiner has to recover it to within 1 px.
    const cv::Matx33d nudged = cv::Matx33d(1.0, 0.0, 4.0, 0.0, 1.0, -3.0, 0.0, 0.0, 1.0) * scene.truth;
    // This has to run before setDefocus, which changes the same refiner.
    const std::optional<Refinement> sharp = refiner.refine(*scene.model, scene.pyramid, nudged);
    refiner.setDefocus(6.0);
    const std::optional<Refinement> blurred = refiner.refine(*scene.model, scene.pyramid, nudged);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->level, 0);
    EXPECT_LT(maxCornerDistance(cornersUnderHomography(blurred->homography, scene.model->referenceSize()),
                                scene.corners),
              1.0);
    EXPECT_TRUE(!sharp || sharp->level > 0) << "the sharp patches should not hold on this frame";
}

}  // namespace
}  // namespace brindle::vision
