/*
 * Starts the template refiner from a homography that is wrong by a known amount and checks how
 * near it comes to the truth. sceneOf renders one frame, builds its pyramid and works out the true
 * homography; movedBy spoils that truth, and cornerError measures in pixels what is left after
 * refining.
 */
#include "vision/template_refiner.hpp"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include "desk_fixtures.hpp"

namespace brindle::vision {
namespace {

struct Scene {
    CameraFrame frame;
    FramePyramid pyramid;
    // Borrowed from the shared test database, which must outlive the scene.
    const TargetModel* model = nullptr;
    cv::Matx33d truth;
};

Scene sceneOf(const VirtualDeskConfig& config, std::int64_t index) {
    Scene scene;
    scene.frame = test::renderFrame(config, index);
    cv::Mat grey;
    cv::cvtColor(scene.frame.rgb, grey, cv::COLOR_RGB2GRAY);
    scene.pyramid.build(grey, 3);
    const TargetDatabase& database = *test::smallDatabase();
    // The result of find is used unchecked, so the desk's first target must be in the small
    // database.
    scene.model = &database.target(*database.find(config.targets[0].name));
    scene.truth = test::trueHomography(*scene.model, scene.frame.truth[0]);
    return scene;
}

cv::Matx33d movedBy(double dx, double dy, double degrees, const cv::Matx33d& h) {
    const double a = degrees * CV_PI / 180.0;
    // Multiplying from the left applies the error in frame pixels. The turn is about the frame's
    // origin, not the card's centre, so 2 degrees also carries a point 300 px from the origin
    // about 10 px aside.
    return cv::Matx33d(std::cos(a), -std::sin(a), dx, std::sin(a), std::cos(a), dy, 0.0, 0.0, 1.0) * h;
}

double cornerError(const Scene& scene, const Refinement& refined) {
    return maxCornerDistance(cornersUnderHomography(refined.homography, scene.model->referenceSize()),
                             scene.frame.truth[0].corners);
}

TEST(TemplateRefiner, PullsARoughEstimateOntoThePicture) {
    const Scene scene = sceneOf(test::cardPassingThrough(), 45);  // the card rests mid-frame
    const std::optional<Refinement> refined =
        TemplateRefiner().refine(*scene.model, scene.pyramid, movedBy(9.0, -7.0, 2.0, scene.truth));
    ASSERT_TRUE(refined);
    EXPECT_EQ(refined->level, 0);
    EXPECT_LT(cornerError(scene, *refined), 0.5);
}

TEST(TemplateRefiner, AlignsAColouredInPageByWhatStayedAsPrinted) {
    const Scene scene = sceneOf(test::colouredPage(), 0);
    const std::optional<Refinement> refined =
        TemplateRefiner().refine(*scene.model, scene.pyramid, movedBy(3.0, 2.0, 0.5, scene.truth));
    ASSERT_TRUE(refined);
    EXPECT_LT(cornerError(scene, *refined), 1.0);
}

TEST(TemplateRefiner, RefusesAnEstimateWhereTheTargetIsNot) {
    const Scene scene = sceneOf(test::cardPassingThrough(), 45);
    // The start is about 199 px from the card. The refiner must return nothing here, not settle on
    // whatever fits best.
    EXPECT_FALSE(
        TemplateRefiner().refine(*scene.model, scene.pyramid, movedBy(-190.0, 60.0, 0.0, scene.truth)));
}

}  // namespace
}  // namespace brindle::vision
