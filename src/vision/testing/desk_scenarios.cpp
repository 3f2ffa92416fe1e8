/*
 * Builds repeatable virtual desk set-ups, one per named scenario, for a renderer to play. A name
 * is looked up in a fixed table, and the resulting scenario selects the cards or page, the paths
 * of targets, camera, light and hands, and a default clip length. Path keys are timed in seconds
 * while clip length is in frames, so the two are tied by the shared frame rate and have to be
 * changed together.
 */
#include "vision/testing/desk_scenarios.hpp"

#include <cmath>

#include "vision/testing/procedural_targets.hpp"

namespace brindle::vision::testing {
namespace {

constexpr double kFps = 30.0;

TargetPath lyingAt(cv::Point2d position, double yaw) {
    TargetPath path;
    path.keys.push_back({0.0, position, yaw, 0.0, 0.0});
    return path;
}

// The distance at which a card spans `share` of the frame width for a 60-degree lens.
double distanceForWidthShare(double share) {
    // The focal length comes to 0.866 frame widths, so a share of 0.10 puts the camera 8.66 card
    // widths away. This holds for a card seen face on.
    const double focalPerWidth = 0.5 / std::tan(30.0 * CV_PI / 180.0);
    return kCardWidthMetres * focalPerWidth / share;
}

// Callers pass the time of their last camera key, so the light finishes changing together with the
// camera.
LightingPath gentleLight(double seconds) {
    LightingPath light;
    light.easing = Easing::Smooth;
    light.keys = {{0.0, 1.0, 6000.0, 0.1, 30.0},
                  {seconds * 0.5, 0.8, 4200.0, 0.2, 120.0},
                  {seconds, 1.1, 6800.0, 0.05, 200.0}};
    return light;
}

}  // namespace

const std::vector<NamedScenario>& allScenarios() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<NamedScenario> scenarios{
        {Scenario::SlowPan, "slow-pan"},
        {Scenario::FourCardsOccluded, "four-cards-occluded"},
        {Scenario::SixCards, "six-cards"},
        {Scenario::CardMovingAway, "card-moving-away"},
        {Scenario::SmallCardEnters, "small-card-enters"},
        {Scenario::PageBeforeColouring, "page-before-colouring"},
        {Scenario::PageAfterColouring, "page-after-colouring"},
        {Scenario::FastMotion, "fast-motion"},
        {Scenario::EmptyDesk, "empty-desk"},
    };
    return scenarios;
}

// Matches the whole name, case included; when nothing matches, `scenario` is left as the caller
// set it.
bool scenarioFromName(const std::string& name, Scenario& scenario) {
    for (const NamedScenario& entry : allScenarios())
        if (entry.name == name) {
            scenario = entry.scenario;
            return true;
        }
    return false;
}

// A positive `frameCount` replaces the scenario's own length but does not rescale its keys: 60
// frames show just the first 2 seconds of the motion.
VirtualDeskConfig makeScenario(Scenario scenario, cv::Size frameSize, int frameCount) {
    VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFps;
    // The seed follows the enumerator's value, so reordering the enum changes the seeds and with
    // them the random paths of the empty desk.
    desk.seed = 100 + static_cast<std::uint64_t>(scenario);
    int frames = 150;
    switch (scenario) {
        case Scenario::SlowPan: {
            desk.targets = {proceduralCard(3)};
            desk.targetPaths = {lyingAt({0.0, 0.0}, 8.0)};
            desk.camera.keys = {{0.0, {-0.02, -0.01}, 0.25, 10.0, 20.0, 0.0},
                                {5.0, {0.02, 0.015}, 0.27, 25.0, 60.0, 6.0}};
            desk.lighting = gentleLight(5.0);
            frames = 150;
            break;
        }
        case Scenario::FourCardsOccluded: {
            for (int i = 0; i < 4; ++i) {
                desk.targets.push_back(proceduralCard(4 + i));
                // Integer division picks the row and the remainder the column: card 3 lies at
                // (0.0425, 0.0525) with yaw 6.
                desk.targetPaths.push_back(
                    lyingAt({(i % 2 - 0.5) * 0.085, (i / 2 - 0.5) * 0.105}, -6.0 + 4.0 * i));
            }
            desk.camera.keys = {{0.0, {0.0, 0.0}, 0.34, 15.0, 90.0, 0.0},
                                {6.0, {0.01, 0.005}, 0.36, 28.0, 130.0, 4.0}};
            HandPath hand;
            // The paired keys switch the third value between 0 and 0.38 within 0.01 s at an
            // unchanged position. That is shorter than a frame interval, so at most one frame can
            // fall inside a switch, and the sweep between them runs at the full value.
            hand.keys = {{1.5, {-0.3, 0.9}, 0.0, 20.0},
                         {1.51, {-0.3, 0.9}, 0.38, 20.0},
                         {3.5, {1.2, 0.35}, 0.38, 35.0},
                         {3.51, {1.2, 0.35}, 0.0, 35.0}};
            desk.hands = {hand};
            desk.lighting = gentleLight(6.0);
            frames = 180;
            break;
        }
        case Scenario::SixCards: {
            for (int i = 0; i < 6; ++i) {
                desk.targets.push_back(proceduralCard(10 + i));
                // Three columns 0.078 apart in two rows 0.1 apart; card 5 lies at (0.078, 0.05)
                // with yaw -10.
                desk.targetPaths.push_back(
                    lyingAt({(i % 3 - 1.0) * 0.078, (i / 3 - 0.5) * 0.1}, 5.0 - 3.0 * i));
            }
            desk.camera.keys = {{0.0, {0.0, 0.0}, 0.40, 12.0, 0.0, 0.0},
                                {5.0, {0.01, -0.01}, 0.42, 22.0, 40.0, -5.0}};
            desk.lighting = gentleLight(5.0);
            frames = 150;
            break;
        }
        case Scenario::CardMovingAway: {
            desk.targets = {proceduralCard(17)};
            desk.targetPaths = {lyingAt({0.0, 0.0}, -10.0)};
            desk.camera.keys = {{0.0, {0.0, 0.0}, 0.18, 15.0, 45.0, 0.0},
                                {6.0, {0.0, 0.0}, distanceForWidthShare(0.10), 20.0, 75.0, 3.0}};
            frames = 180;
            break;
        }
        case Scenario::SmallCardEnters: {
            desk.targets = {proceduralCard(21)};
            desk.targetPaths.emplace_back();
            // The card reaches the centre at 3 s, leaving the last second of the 4-second clip
            // after its final key.
            desk.targetPaths[0].keys = {{0.0, {-0.45, 0.0}, 5.0, 0.0, 0.0}, {3.0, {0.0, 0.0}, 5.0, 0.0, 0.0}};
            desk.camera.keys = {{0.0, {0.0, 0.0}, distanceForWidthShare(0.10), 5.0, 0.0, 0.0}};
            frames = 120;
            break;
        }
        case Scenario::PageBeforeColouring:
        case Scenario::PageAfterColouring: {
            // The two page scenarios differ only in this flag and in the seed, so their results
            // can be compared on the same camera and light paths.
            desk.targets = {proceduralPage(2, scenario == Scenario::PageAfterColouring)};
            desk.targetPaths = {lyingAt({0.0, 0.0}, 3.0)};
            desk.camera.keys = {{0.0, {0.0, 0.0}, 0.42, 12.0, 100.0, 0.0},
                                {5.0, {0.015, 0.02}, 0.46, 30.0, 150.0, 5.0}};
            desk.lighting = gentleLight(5.0);
            frames = 150;
            break;
        }
        case Scenario::FastMotion: {
            desk.targets = {proceduralCard(25)};
            desk.targetPaths = {lyingAt({0.0, 0.0}, 0.0)};
            desk.camera.easing = Easing::Smooth;
            // Eleven keys 0.4 s apart span the 4-second clip, swinging to the other side each
            // time. The side, distance and fourth value cycle with periods 2, 3 and 4, so no
            // combination of them recurs within the clip. Key 3, for example, has distance 0.26
            // and fourth value 24.
            for (int k = 0; k <= 10; ++k) {
                const double side = (k % 2 == 0 ? -1.0 : 1.0);
                desk.camera.keys.push_back({0.4 * k,
                                            {0.025 * side, 0.012 * side},
                                            0.26 + 0.02 * (k % 3),
                                            15.0 + 3.0 * (k % 4),
                                            30.0 * k,
                                            4.0 * side});
            }
            // Three quarters of the 1/30 s frame interval, so the fast swings smear strongly.
            desk.sensor.exposureSeconds = 1.0 / 40.0;
            frames = 120;
            break;
        }
        case Scenario::EmptyDesk: {
            // No targets are set, so any detection here is a false one. The 120 s must match the
            // length below, which gives 3600 frames.
            const RandomPaths paths = makeRandomPaths(desk.seed, 0, 120.0);
            desk.camera = paths.camera;
            desk.lighting = paths.lighting;
            desk.hands = paths.hands;
            frames = static_cast<int>(120.0 * kFps);
            break;
        }
    }
    desk.frameCount = frameCount > 0 ? frameCount : frames;
    return desk;
}

}  // namespace brindle::vision::testing
