/*
 * Builds a fixed set of named desks in which cards take up only a small share of the frame, plus
 * one desk with no card at all. smallCardDesks() runs through the combinations of size, tilt and
 * clutter with smallCard(), then adds fourCards() and distractors(). The printed clutter comes
 * from makeClutterPrint() and is drawn through the same target list as the cards, so each addition
 * to targets is paired with one to targetPaths at the same index. Seeds are fixed or counted up,
 * so every desk has its own.
 */
#include "desktop/bindings/tracking/desk_small_cards.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include <opencv2/imgproc.hpp>

namespace brindle::tracking {
namespace {

constexpr double kFramesPerSecond = 30.0;
constexpr double kClutterWidthMetres = 0.1;

// The camera distance at which a target `widthMetres` wide spans `share` of the frame width under
// the desk's 60-degree lens.
double distanceForShare(double widthMetres, double share) {
    // Half the frame over the tangent of half the lens angle gives about 0.866 frame widths. A
    // card 0.06 m wide at a share of 0.1 is then seen from 0.06 * 0.866 / 0.1 = 0.52 m. The share
    // must not be zero.
    const double focalPerWidth = 0.5 / std::tan(30.0 * CV_PI / 180.0);
    return widthMetres * focalPerWidth / share;
}

// Prints that are no targets, on a ring around the middle of the desk, leaving the middle free.
void addClutterRing(vision::VirtualDeskConfig& desk, unsigned seed, double radius) {
    const int count = 8;
    for (int i = 0; i < count; ++i) {
        // Eight steps of 45 degrees, with every second print 1.35 times as far out, so the ring is
        // staggered.
        const double angle = 2.0 * CV_PI * i / count + 0.3;
        const double r = radius * (i % 2 == 0 ? 1.0 : 1.35);
        const cv::Mat picture = makeClutterPrint(seed + static_cast<unsigned>(i), {400, 300 + 40 * (i % 4)});
        desk.targets.push_back({"Clutter_" + std::to_string(i), picture, kClutterWidthMetres});
        vision::TargetPath path;
        path.keys.push_back({0.0, {r * std::cos(angle), r * std::sin(angle)}, 17.0 * i, 0.0, 0.0});
        desk.targetPaths.push_back(std::move(path));
    }
}

// One card in the middle of the view, hidden under a hand that lifts off twice, while the camera
// drifts: each lift starts an episode in which the card, at rest, must be found.
vision::VirtualDeskConfig smallCard(const vision::PrintedTarget& card, cv::Size frameSize, double share,
                                    double tilt, bool clutter, unsigned seed) {
    vision::VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFramesPerSecond;
    desk.seed = seed;
    desk.frameCount = static_cast<int>(3.0 * kFramesPerSecond);
    const double distance = distanceForShare(card.widthMetres, share);
    desk.targets.push_back(card);
    vision::TargetPath path;
    path.keys = {{0.0, {0.0, 0.0}, 2.0, 0.0, 0.0}};
    desk.targetPaths.push_back(std::move(path));
    // Tilted about the card's horizontal axis, so the card keeps its width in the frame and only
    // its height is foreshortened.
    desk.camera.keys = {{0.0, {0.0, 0.0}, distance, tilt, 0.0, 0.0},
                        {3.0, {0.004, 0.003}, distance * 1.02, tilt + 2.0, 6.0, 2.0}};
    vision::HandPath hand;
    // The 0.01 s between a full and a zero hand size is shorter than a frame at 30 frames per
    // second, so the hand vanishes or appears between two frames. The card is free from 0.51 s to
    // 1.5 s and again from 1.91 s to the end.
    hand.keys = {{0.0, {0.5, 0.55}, 0.75, 0.0}, {0.5, {0.5, 0.55}, 0.75, 0.0},  {0.51, {0.5, 0.55}, 0.0, 0.0},
                 {1.5, {0.5, 0.55}, 0.0, 0.0},  {1.51, {0.5, 0.55}, 0.75, 0.0}, {1.9, {0.5, 0.55}, 0.75, 0.0},
                 {1.91, {0.5, 0.55}, 0.0, 0.0}};
    desk.hands = {hand};
    // The radius comes to 0.19 m for a share of 0.1 and 0.165 m for 0.075. Clutter desks get every
    // second seed, so their print seeds start 14 apart and the runs of eight do not overlap.
    if (clutter) addClutterRing(desk, seed * 7u, 0.09 + 0.1 * share / 0.1);
    return desk;
}

vision::VirtualDeskConfig fourCards(const ContentTargets& content, cv::Size frameSize) {
    vision::VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFramesPerSecond;
    desk.seed = 41;
    desk.frameCount = static_cast<int>(5.0 * kFramesPerSecond);
    for (int i = 0; i < 4; ++i) {
        // Steps of five spread the choice over the content: 16 cards give 0, 5, 10 and 15, while
        // four cards wrap round to 0, 1, 2 and 3. The list must not be empty, which
        // smallCardDesks() checks.
        desk.targets.push_back(content.cards[static_cast<std::size_t>(5 * i) % content.cards.size()]);
        vision::TargetPath path;
        // A two by two grid: i / 2 is an integer division, so the centres lie at 0.0425 m either
        // side in x and 0.0525 m in y.
        path.keys = {{0.0, {(i % 2 - 0.5) * 0.085, (i / 2 - 0.5) * 0.105}, -6.0 + 5.0 * i, 0.0, 0.0}};
        desk.targetPaths.push_back(std::move(path));
    }
    // About 85 px a card at 640 px, as a child's phone sees four cards spread out on the desk.
    const double distance = distanceForShare(content.cards.front().widthMetres, 0.135);
    desk.camera.keys = {{0.0, {0.0, 0.0}, distance, 30.0, 70.0, 0.0},
                        {5.0, {0.01, -0.008}, distance * 1.05, 40.0, 110.0, 5.0}};
    vision::HandPath hand;
    // The hand gains and loses its size while its centre is outside the frame, at -0.3 and 1.2 of
    // the width, and sweeps across in the two seconds between.
    hand.keys = {{1.5, {-0.3, 0.9}, 0.0, 20.0},
                 {1.51, {-0.3, 0.9}, 0.36, 20.0},
                 {3.5, {1.2, 0.4}, 0.36, 35.0},
                 {3.51, {1.2, 0.4}, 0.0, 35.0}};
    desk.hands = {hand};
    return desk;
}

// Prints and hands but no target, with the camera wandering over them.
vision::VirtualDeskConfig distractors(cv::Size frameSize) {
    vision::VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFramesPerSecond;
    desk.seed = 43;
    const double seconds = 10.0;
    desk.frameCount = static_cast<int>(seconds * kFramesPerSecond);
    vision::RandomPathLimits limits;
    limits.minDistanceMetres = 0.2;
    limits.maxDistanceMetres = 0.6;
    const vision::RandomPaths paths = vision::makeRandomPaths(desk.seed, 0, seconds, limits);
    desk.camera = paths.camera;
    desk.lighting = paths.lighting;
    desk.hands = paths.hands;
    for (int i = 0; i < 12; ++i) {
        const cv::Mat picture = makeClutterPrint(500u + static_cast<unsigned>(i), {400, 320});
        desk.targets.push_back({"Clutter_" + std::to_string(i), picture, 1.4 * kClutterWidthMetres});
        vision::TargetPath path;
        // Four columns 0.16 m apart and three rows 0.15 m apart, centred on the desk. The prints
        // are 0.14 m wide and each is turned 23 degrees further than the last.
        path.keys.push_back({0.0, {(i % 4 - 1.5) * 0.16, (i / 4 - 1.0) * 0.15}, 23.0 * i, 0.0, 0.0});
        desk.targetPaths.push_back(std::move(path));
    }
    return desk;
}

}  // namespace

// All randomness comes from one generator seeded here, so adding, removing or moving a draw
// changes everything drawn after it.
cv::Mat makeClutterPrint(unsigned seed, cv::Size size) {
    cv::RNG rng(seed);
    const auto colour = [&rng] {
        return cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    };
    cv::Mat print(size, CV_8UC3, cv::Scalar(235, 232, 225));
    for (int i = 0; i < 14; ++i) {
        const cv::Point centre(rng.uniform(0, size.width), rng.uniform(0, size.height));
        // The upper bound is exclusive: a print 400 wide gets radii from 8 to 79. Shapes may run
        // over the edge and are clipped.
        const int radius = rng.uniform(8, size.width / 5);
        switch (i % 3) {
            case 0:
                cv::circle(print, centre, radius, colour(), cv::FILLED, cv::LINE_AA);
                break;
            case 1:
                cv::rectangle(print, cv::Rect(centre, cv::Size(radius * 2, radius)), colour(), cv::FILLED);
                break;
            default:
                cv::ellipse(print, centre, cv::Size(radius, radius / 2), rng.uniform(0.0, 180.0), 0.0, 360.0,
                            colour(), 3, cv::LINE_AA);
        }
    }
    for (int line = 0; line < 6; ++line) {
        std::string text;
        // The bound is one past 'z' because uniform() excludes it.
        for (int c = 0; c < 14; ++c) text += static_cast<char>(rng.uniform('a', 'z' + 1));
        // Multiplying before dividing spreads the rounding: at a height of 300 the baselines fall
        // at 30, 73, 116, 160, 203 and 246. Drawn last, the text stays on top of the shapes.
        cv::putText(print, text, cv::Point(10, 30 + line * (size.height - 40) / 6), cv::FONT_HERSHEY_SIMPLEX,
                    0.7, cv::Scalar(30, 30, 30), 2, cv::LINE_AA);
    }
    return print;
}

Result<std::vector<NamedDesk>> smallCardDesks(const ContentTargets& content, cv::Size frameSize) {
    if (content.cards.size() < 4) return Error{"the content has fewer than four cards"};
    std::vector<NamedDesk> desks;
    unsigned seed = 20;
    std::size_t card = 0;
    // Two shares, three tilts and clutter off or on make twelve desks. The labels are the card's
    // width in pixels in a frame 640 wide: 0.10 gives 64 and 0.075 gives 48.
    for (const auto& [share, label] :
         std::array<std::pair<double, const char*>, 2>{{{0.10, "64"}, {0.075, "48"}}})
        for (const double tilt : {10.0, 30.0, 50.0})
            for (const bool clutter : {false, true}) {
                // The cast keeps decimals out of the name, giving "small-64-tilt10-plain" for the
                // first desk.
                std::string name = std::string("small-") + label + "-tilt" +
                                   std::to_string(static_cast<int>(tilt)) + (clutter ? "-clutter" : "-plain");
                // Card and seed both advance with each desk, so a plain desk and its cluttered
                // partner show different cards.
                desks.push_back({std::move(name), smallCard(content.cards[card++ % content.cards.size()],
                                                            frameSize, share, tilt, clutter, ++seed)});
            }
    desks.push_back({"four-small-cards", fourCards(content, frameSize)});
    desks.push_back({"distractor-desk", distractors(frameSize)});
    return desks;
}

}  // namespace brindle::tracking
