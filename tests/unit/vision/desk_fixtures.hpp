// Small virtual-desk sequences shared by the vision tests.
#pragma once

#include <memory>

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

inline std::shared_ptr<const TargetDatabase> smallDatabase() {
    static const std::shared_ptr<const TargetDatabase> database = [] {
        std::vector<PrintedTarget> targets{testing::proceduralCard(0), testing::proceduralCard(1),
                                           testing::proceduralCard(2), testing::proceduralPage(0)};
        return std::make_shared<const TargetDatabase>(TargetDatabase::build(targets).value());
    }();
    return database;
}

}  // namespace brindle::vision::test
