// Small virtual-desk sequences shared by the vision tests.
#pragma once

#include <cstdint>
#include <memory>

#include <opencv2/imgproc.hpp>

#include "vision/target_database.hpp"
#include "vision/testing/procedural_targets.hpp"
#include "vision/virtual_desk.hpp"

namespace brindle::vision::test {

// The camera 25 cm above the desk, looking straight down; one card that slides in from the left,
// rests in the middle from 1 s to 2 s, and slides out of view to the right by 2.6 s.
inline VirtualDeskConfig cardPassingThrough() {
    VirtualDeskConfig desk;
    desk.seed = 7;
    desk.frameCount = 100;
    desk.targets = {testing::proceduralCard(1)};
    desk.targetPaths.emplace_back();
    desk.targetPaths[0].keys = {{0.0, {-0.3, 0.0}, 4.0, 0.0, 0.0},
                                {1.0, {0.0, 0.0}, 4.0, 0.0, 0.0},
                                {2.0, {0.0, 0.0}, 4.0, 0.0, 0.0},
                                {3.0, {0.35, 0.0}, 4.0, 0.0, 0.0}};
    desk.camera.keys = {{0.0, {0.0, 0.0}, 0.25, 10.0, 30.0, 0.0}};
    // A coarser motion blur than the benchmarks' keeps the frames cheap to make.
    desk.sensor.maxBlurSamples = 4;
    return desk;
}

// One frame of a desk, with its ground truth.
inline CameraFrame renderFrame(const VirtualDeskConfig& config, std::int64_t index) {
    VirtualDesk desk(config);
    CameraFrame frame;
    if (desk.open()) desk.renderFrame(index, frame);
    return frame;
}

// A line-art page coloured in, lying under a camera 42 cm above it (the database holds the page as
// printed).
inline VirtualDeskConfig colouredPage() {
    VirtualDeskConfig desk;
    desk.seed = 9;
    desk.frameCount = 8;
    desk.targets = {testing::proceduralPage(0, true)};
    desk.targetPaths.emplace_back();
    desk.targetPaths[0].keys = {{0.0, {0.0, 0.0}, 3.0, 0.0, 0.0}};
    desk.camera.keys = {{0.0, {0.0, 0.0}, 0.42, 12.0, 100.0, 0.0}};
    return desk;
}

// Card 1 at rest while the camera shakes quickly from side to side, smeared by a 1/40 s exposure.
inline VirtualDeskConfig shakenCard() {
    VirtualDeskConfig desk;
    desk.seed = 13;
    desk.frameCount = 30;
    desk.targets = {testing::proceduralCard(1)};
    desk.targetPaths.emplace_back();
    desk.camera.easing = Easing::Smooth;
    for (int k = 0; k <= 3; ++k) {
        const double side = k % 2 == 0 ? -1.0 : 1.0;
        desk.camera.keys.push_back({0.4 * k, {0.025 * side, 0.012 * side}, 0.26, 15.0, 30.0 * k, 4.0 * side});
    }
    desk.sensor.exposureSeconds = 1.0 / 40.0;
    return desk;
}

// The homography from a target's reference picture to the frame, from its true corners.
inline cv::Matx33d trueHomography(const TargetModel& model, const TargetTruth& truth) {
    const Corners reference = cornersUnderHomography(cv::Matx33d::eye(), model.referenceSize());
    return cv::Matx33d(cv::getPerspectiveTransform(reference.data(), truth.corners.data()));
}

inline std::shared_ptr<const TargetDatabase> smallDatabase() {
    static const std::shared_ptr<const TargetDatabase> database = [] {
        std::vector<PrintedTarget> targets{testing::proceduralCard(0), testing::proceduralCard(1),
                                           testing::proceduralCard(2), testing::proceduralPage(0)};
        return std::make_shared<const TargetDatabase>(TargetDatabase::build(targets).value());
    }();
    return database;
}

}  // namespace brindle::vision::test
