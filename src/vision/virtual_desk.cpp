/*
 * Turns a frame index into a picture and its ground truth. nextFrame() steps a counter and passes
 * it to renderFrame(), which converts the index to a time, gathers rows through exposeRows() and
 * drawScene(), applies light, glare, defocus and sensor effects to the whole picture, then asks
 * truthAt() about the same moment. Drawing and truth both take their geometry from placeTargets(),
 * so they agree on poses and on what covers what. open() has to come first, because it builds the
 * texture pyramids that drawing looks up by target index.
 */
#include "vision/virtual_desk.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "vision/hand_occluder.hpp"

namespace brindle::vision {
namespace {

const cv::Scalar kWallColour(118.0, 122.0, 128.0);
// A target with any corner at this depth or less is left undrawn, since projection divides by
// depth and flips its sign behind the camera.
constexpr double kNearPlaneMetres = 0.02;
constexpr double kDeskPixelsPerMetre = 1250.0;
// A rolling shutter is drawn in bands of rows, each at its own moment; at this height a fast pan's
// shear advances by well under a pixel from one band to the next.
constexpr int kShutterBandRows = 8;

// SplitMix64's mixing step, so neighbouring frames get unrelated noise seeds without any state
// passed between them. The + 1 matters for seed 0 and index 0, where z would otherwise be 0 and
// stay 0 through every step.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t index) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Pixel centres lie at whole coordinates, so a 640-pixel row spans -0.5 to 639.5; corners on that
// edge count as inside.
bool inFrame(const Corners& corners, cv::Size size) {
    return std::all_of(corners.begin(), corners.end(), [&size](const cv::Point2f& p) {
        return p.x >= -0.5f && p.y >= -0.5f && p.x <= size.width - 0.5f && p.y <= size.height - 0.5f;
    });
}

std::vector<cv::Point> toPolygon(const Corners& corners) {
    std::vector<cv::Point> polygon;
    for (const cv::Point2f& p : corners) polygon.emplace_back(cvRound(p.x), cvRound(p.y));
    return polygon;
}

}  // namespace

VirtualDesk::VirtualDesk(VirtualDeskConfig config) : config_(std::move(config)) {
    intrinsics_ = config_.intrinsics.value_or(CameraIntrinsics::fromHorizontalFov(config_.frameSize, 60.0));
}

Status<> VirtualDesk::open() {
    if (config_.frameSize.width < 16 || config_.frameSize.height < 16)
        return Error{"virtual desk frame size too small"};
    if (config_.framesPerSecond <= 0.0) return Error{"virtual desk needs a positive frame rate"};
    // Opening again rebuilds the pictures and restarts the sequence at frame 0.
    targetPictures_.clear();
    for (std::size_t i = 0; i < config_.targets.size(); ++i) {
        const PrintedTarget& target = config_.targets[i];
        if (target.rgb.empty() || target.rgb.type() != CV_8UC3 || target.widthMetres <= 0.0)
            return Error{"virtual desk target '" + target.name +
                         "' needs an RGB picture and a positive width"};
        // Added in the order of config_.targets, so PlacedTarget::index finds a target's picture
        // as well as its entry. A target without a wait gets an empty function.
        targetPictures_.emplace_back(target.rgb, i < config_.picturesReady.size() ? config_.picturesReady[i]
                                                                                  : std::function<void()>());
    }
    const cv::Size deskSize(static_cast<int>(config_.deskWidthMetres * kDeskPixelsPerMetre),
                            static_cast<int>(config_.deskHeightMetres * kDeskPixelsPerMetre));
    deskPicture_ = TexturePyramid(makeDeskTexture(deskSize, static_cast<unsigned>(config_.seed)));
    nextIndex_ = 0;
    return {};
}

bool VirtualDesk::nextFrame(CameraFrame& frame) {
    if (nextIndex_ >= config_.frameCount) return false;
    renderFrame(nextIndex_++, frame);
    return true;
}

// Returns an entry for each target, even those behind the camera, because blurSamples() and
// shutteredCorners() look targets up by index. The pose chains target to desk to camera.
std::vector<VirtualDesk::PlacedTarget> VirtualDesk::placeTargets(double timeSeconds) const {
    const Pose camera = cameraFromDesk(config_.camera.at(timeSeconds));
    std::vector<PlacedTarget> placed;
    for (std::size_t i = 0; i < config_.targets.size(); ++i) {
        const TargetKey key =
            i < config_.targetPaths.size() ? config_.targetPaths[i].at(timeSeconds) : TargetKey{};
        const PrintedTarget& target = config_.targets[i];
        const Pose pose = camera.compose(deskFromTarget(key));
        bool inFront = true;
        for (const cv::Vec3d& corner : targetObjectCorners(target.widthMetres, target.heightMetres()))
            inFront = inFront && pose.apply(corner)[2] > kNearPlaneMetres;
        placed.push_back({i, pose,
                          targetToImageHomography(intrinsics_, pose, target.rgb.size(), target.widthMetres),
                          inFront});
    }
    // Far targets first, so nearer ones (lifted or stacked) cover them.
    std::sort(placed.begin(), placed.end(), [](const PlacedTarget& a, const PlacedTarget& b) {
        // Compares the depth of each target's origin: one at 0.50 m comes before one at 0.48 m.
        // drawScene() paints in this order, and truthAt() treats later entries as covering earlier
        // ones.
        return a.pose.translation[2] > b.pose.translation[2];
    });
    return placed;
}

cv::Mat VirtualDesk::handMaskAt(double timeSeconds) const {
    cv::Mat combined = cv::Mat::zeros(config_.frameSize, CV_8UC1);
    for (const HandPath& hand : config_.hands) {
        const HandKey key = hand.at(timeSeconds);
        if (key.size > 0.0) cv::max(combined, drawHandMask(config_.frameSize, key), combined);
    }
    return combined;
}

void VirtualDesk::drawScene(double timeSeconds, cv::Range rows, cv::Mat& canvas) const {
    canvas.create(rows.size(), config_.frameSize.width, CV_32FC3);
    // create() keeps the old pixels when the buffer already fits, so the canvas is cleared before
    // drawing.
    canvas.setTo(kWallColour);
    // Moves frame rows to band rows: with rows.start at 240, frame row 240 lands on canvas row 0.
    const cv::Matx33d shift(1.0, 0.0, 0.0, 0.0, 1.0, -rows.start, 0.0, 0.0, 1.0);
    const Pose camera = cameraFromDesk(config_.camera.at(timeSeconds));
    const cv::Matx33d deskHomography =
        shift * targetToImageHomography(intrinsics_, camera, deskPicture_.size(), config_.deskWidthMetres);
    deskPicture_.drawInto(canvas, deskHomography);
    // Goes before the targets so that the wall colour cannot cover a target raised above the
    // horizon.
    fillBeyondHorizon(canvas, deskHomography, kWallColour);
    for (const PlacedTarget& target : placeTargets(timeSeconds))
        if (target.inFront) targetPictures_[target.index].drawInto(canvas, shift * target.homography);
    if (!config_.hands.empty()) paintHand(canvas, handMaskAt(timeSeconds).rowRange(rows).clone());
}

cv::Mat VirtualDesk::exposeRows(double timeSeconds, cv::Range rows) const {
    const int samples = blurSamples(timeSeconds);
    cv::Mat scene;
    // Also keeps samples - 1 below from being a zero divisor.
    if (samples == 1) {
        drawScene(timeSeconds, rows, scene);
        return scene;
    }
    // Each sample is drawn into the same buffer, a thread's own, rather than into fresh pages.
    thread_local cv::Mat sample;
    scene = cv::Mat::zeros(rows.size(), config_.frameSize.width, CV_32FC3);
    for (int i = 0; i < samples; ++i) {
        // Spreads the samples evenly from the start to the end of the exposure: 5 samples fall at
        // -0.5, -0.25, 0, 0.25 and 0.5 of it.
        const double offset = (static_cast<double>(i) / (samples - 1) - 0.5) * config_.sensor.exposureSeconds;
        drawScene(timeSeconds + offset, rows, sample);
        scene += sample;
    }
    scene *= 1.0 / samples;
    return scene;
}

// With 480 rows and a 20 ms shutter, row 0 is read about 9.98 ms before the timestamp and row 479
// as long after it.
double VirtualDesk::rowTime(double timeSeconds, double y) const {
    // The frame's timestamp is the moment its middle row is read (row centres at whole y).
    return timeSeconds + ((y + 0.5) / config_.frameSize.height - 0.5) * config_.sensor.rollingShutterSeconds;
}

// Allows about one sample per pixel of motion: a travel of 6.2 pixels gives 7 samples, if
// maxBlurSamples permits, some 1.03 pixels apart.
int VirtualDesk::blurSamples(double timeSeconds) const {
    const double half = 0.5 * config_.sensor.exposureSeconds;
    // A cap below 1 must not reach std::clamp, whose upper bound may not be less than its lower
    // one.
    if (half <= 0.0 || config_.sensor.maxBlurSamples <= 1) return 1;
    // The largest image motion of a corner of any target that crosses the frame during the
    // exposure, or of the desk point under the view centre. A target that stays outside the frame
    // is not drawn, however fast it sweeps past out there (one parked beside the camera can move
    // hundreds of pixels an exposure), so it asks for no samples.
    double travel = 0.0;
    const std::vector<PlacedTarget> before = placeTargets(timeSeconds - half);
    const std::vector<PlacedTarget> after = placeTargets(timeSeconds + half);
    const cv::Rect2d frame(0.0, 0.0, config_.frameSize.width, config_.frameSize.height);
    for (const PlacedTarget& a : before) {
        // The two lists are sorted by depth at different moments, so positions can differ and the
        // index has to match them. placeTargets() returns each index, so b is always found.
        const auto b = std::find_if(after.begin(), after.end(),
                                    [&a](const PlacedTarget& p) { return p.index == a.index; });
        if (!a.inFront || !b->inFront) continue;
        const cv::Size size = config_.targets[a.index].rgb.size();
        const auto from = cornersUnderHomography(a.homography, size);
        const auto to = cornersUnderHomography(b->homography, size);
        cv::Point2d low(from[0]), high(from[0]);
        for (const Corners* corners : {&from, &to}) {
            for (const cv::Point2f& c : *corners) {
                low = {std::min(low.x, double{c.x}), std::min(low.y, double{c.y})};
                high = {std::max(high.x, double{c.x}), std::max(high.y, double{c.y})};
            }
        }
        if ((cv::Rect2d(low, high) & frame).empty()) continue;
        travel = std::max(travel, maxCornerDistance(from, to));
    }
    // The desk point is fixed at mid-exposure and projected from both camera poses; a look-at
    // point taken afresh at each end would move along with a pan and hide it.
    const cv::Point2d lookAt = config_.camera.at(timeSeconds).lookAt;
    const cv::Vec3d anchor(lookAt.x, lookAt.y, 0.0);
    auto anchorInImage = [&](double t) {
        return projectPoint(intrinsics_, cameraFromDesk(config_.camera.at(t)).apply(anchor));
    };
    travel =
        std::max(travel, cv::norm(anchorInImage(timeSeconds - half) - anchorInImage(timeSeconds + half)));
    return std::clamp(static_cast<int>(std::ceil(travel)), 1, config_.sensor.maxBlurSamples);
}

std::vector<TargetTruth> VirtualDesk::truthAt(double timeSeconds) const {
    const std::vector<PlacedTarget> placed = placeTargets(timeSeconds);
    const cv::Mat hands = config_.hands.empty() ? cv::Mat() : handMaskAt(timeSeconds) > 127;
    std::vector<TargetTruth> truth(config_.targets.size());
    cv::Mat seen(config_.frameSize, CV_8UC1);
    for (std::size_t order = 0; order < placed.size(); ++order) {
        const PlacedTarget& target = placed[order];
        TargetTruth& out = truth[target.index];
        out.name = config_.targets[target.index].name;
        out.pose = target.pose;
        out.corners = cornersUnderHomography(target.homography, config_.targets[target.index].rgb.size());
        if (config_.sensor.rollingShutterSeconds > 0.0)
            out.corners = shutteredCorners(target.index, timeSeconds);
        // Name, pose and corners stay set; the visibility fields keep their defaults.
        if (!target.inFront) continue;
        // The area includes any part outside the frame, while seen holds only frame pixels, so a
        // target half out of view scores about 0.5.
        const double area =
            std::abs(cv::contourArea(std::vector<cv::Point2f>(out.corners.begin(), out.corners.end())));
        if (area < 1.0) continue;
        seen.setTo(0);
        cv::fillConvexPoly(seen, toPolygon(out.corners), cv::Scalar(255));
        for (std::size_t nearer = order + 1; nearer < placed.size(); ++nearer) {
            if (!placed[nearer].inFront) continue;
            const Corners cover = cornersUnderHomography(placed[nearer].homography,
                                                         config_.targets[placed[nearer].index].rgb.size());
            cv::fillConvexPoly(seen, toPolygon(cover), cv::Scalar(0));
        }
        if (!hands.empty()) seen.setTo(0, hands);
        // The polygon fill includes its border: a square with corners 100 pixels apart fills 101
        // by 101, or 10201 pixels, against an area of 10000, hence the cap.
        out.visibleFraction = std::min(1.0, cv::countNonZero(seen) / area);
        const bool whole = inFrame(out.corners, config_.frameSize) && out.visibleFraction > 0.995;
        out.visibility = whole                       ? Visibility::FullyVisible
                         : out.visibleFraction > 0.0 ? Visibility::PartlyVisible
                                                     : Visibility::NotVisible;
    }
    return truth;
}

Corners VirtualDesk::shutteredCorners(std::size_t target, double timeSeconds) const {
    // Each corner is seen when its row is read, and its row depends on that moment: a few rounds of
    // fixed-point iteration settle it far below a pixel for any motion a hand makes.
    const cv::Size size = config_.targets[target].rgb.size();
    const auto cornersAt = [&](double t) {
        for (const PlacedTarget& placed : placeTargets(t))
            if (placed.index == target) return cornersUnderHomography(placed.homography, size);
        return Corners{};
    };
    Corners corners = cornersAt(timeSeconds);
    for (std::size_t c = 0; c < corners.size(); ++c) {
        cv::Point2f p = corners[c];
        // Feeds the corner's row back in as a reading time. Each corner follows its own y, so the
        // four may come from four moments. With one start and 4 rounds for each of 4 corners,
        // placeTargets() runs 17 times a call.
        for (int round = 0; round < 4; ++round) p = cornersAt(rowTime(timeSeconds, p.y))[c];
        corners[c] = p;
    }
    return corners;
}

void VirtualDesk::renderFrame(std::int64_t index, CameraFrame& frame) const {
    const double time = static_cast<double>(index) / config_.framesPerSecond;
    const int height = config_.frameSize.height;
    cv::Mat scene;
    if (config_.sensor.rollingShutterSeconds <= 0.0) {
        scene = exposeRows(time, cv::Range(0, height));
    } else {
        scene.create(config_.frameSize, CV_32FC3);
        for (int top = 0; top < height; top += kShutterBandRows) {
            const cv::Range rows(top, std::min(height, top + kShutterBandRows));
            // Rows 0 to 7 share the moment of y = 3.5.
            const double middle = 0.5 * (rows.start + rows.end - 1);
            exposeRows(rowTime(time, middle), rows).copyTo(scene.rowRange(rows));
        }
    }
    // Light and glare act on the float scene before defocus and the sensor, so glare is blurred
    // like the rest of the picture.
    if (!config_.lighting.keys.empty()) applyLighting(scene, config_.lighting.at(time));
    if (!config_.glare.keys.empty()) applyGlare(scene, config_.glare.at(time));
    applyDefocus(scene, config_.sensor.defocusPixels);
    frame.rgb =
        exposeToSensor(scene, config_.sensor, mixSeed(config_.seed, static_cast<std::uint64_t>(index)));
    frame.index = index;
    frame.timestampSeconds = time;
    frame.truth = truthAt(time);
    // Only the pictures in view keep their levels: a tour of many pictures holds one or two.
    for (const TexturePyramid& picture : targetPictures_) picture.releaseUndrawn();
}

}  // namespace brindle::vision
