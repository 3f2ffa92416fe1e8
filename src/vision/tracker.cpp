#include "vision/tracker.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "base/log.hpp"
#include "vision/camera_source.hpp"
#include "vision/planar_pose.hpp"

namespace brindle::vision {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// How far (a share of its shortest side) a detection may lie from a prediction and still be the
// same copy. Two copies of a card that do not overlap are at least a side apart.
constexpr double kSameCopyShare = 0.5;
// How far (pixels, or a share of the shortest side when that is more) aligned corners may stray from
// the shape the motion model expects.
constexpr double kShapePixels = 3.0;
constexpr double kShapeShare = 0.03;
// How many frames a detection that did not line up is kept to tell how its target moves, how much
// two such detections may differ in size, and how much better (in mean patch correlation, on how
// many track points) a smeared alignment must fit the frame than a sharp one.
constexpr std::int64_t kGlimpseFrames = 2;
constexpr double kGlimpseAreaRatio = 1.4;
constexpr double kSmearGain = 0.05;
constexpr int kSmearPoints = 24;

cv::Point2f centre(const Corners& c) {
    return 0.25f * (c[0] + c[1] + c[2] + c[3]);
}

double quadArea(const Corners& c) {
    return std::abs(cv::contourArea(std::vector<cv::Point2f>(c.begin(), c.end())));
}

// The homography followed by a shift of the frame by `shift` pixels.
cv::Matx33d moved(const cv::Matx33d& homography, const cv::Point2f& shift) {
    return cv::Matx33d(1.0, 0.0, shift.x, 0.0, 1.0, shift.y, 0.0, 0.0, 1.0) * homography;
}

Corners referenceCorners(cv::Size size) {
    return cornersUnderHomography(cv::Matx33d::eye(), size);
}

cv::Matx33d homographyFromCorners(cv::Size referenceSize, const Corners& corners) {
    const Corners from = referenceCorners(referenceSize);
    return cv::Matx33d(cv::getPerspectiveTransform(from.data(), corners.data()));
}

// Whether an alignment confirms a detection. One that held at the finest level does; one that held
// only at a coarser level (a blurred frame) must also agree with the detection, because a coarse
// fit to the few points a hand leaves uncovered can put the far corners anywhere.
bool confirms(const Refinement& aligned, const cv::Matx33d& detected, cv::Size referenceSize) {
    if (aligned.level == 0) return true;
    const Corners found = cornersUnderHomography(detected, referenceSize);
    return maxCornerDistance(found, cornersUnderHomography(aligned.homography, referenceSize)) <
           0.1 * shortestSide(found);
}

}  // namespace

bool agreesWithMotion(const Corners& expected, const Corners& aligned) {
    cv::Matx<double, 8, 6> a = cv::Matx<double, 8, 6>::zeros();
    cv::Matx<double, 8, 1> b;
    for (int c = 0; c < 4; ++c) {
        const cv::Point2f& p = expected[static_cast<std::size_t>(c)];
        const cv::Point2f& q = aligned[static_cast<std::size_t>(c)];
        a(2 * c, 0) = p.x, a(2 * c, 1) = p.y, a(2 * c, 2) = 1.0;
        a(2 * c + 1, 3) = p.x, a(2 * c + 1, 4) = p.y, a(2 * c + 1, 5) = 1.0;
        b(2 * c) = q.x, b(2 * c + 1) = q.y;
    }
    cv::Matx<double, 6, 1> m;
    cv::solve(a, b, m, cv::DECOMP_SVD);
    const cv::Matx<double, 8, 1> residual = a * m - b;
    double worst = 0.0;
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::hypot(residual(2 * c), residual(2 * c + 1)));
    return worst <= std::max(kShapePixels, kShapeShare * shortestSide(aligned));
}

const char* targetStatusName(TargetStatus status) {
    switch (status) {
        case TargetStatus::Found:
            return "found";
        case TargetStatus::Predicted:
            return "predicted";
        case TargetStatus::Lost:
            return "lost";
    }
    return "lost";
}

Tracker::Tracker(std::shared_ptr<const TargetDatabase> database, CameraIntrinsics intrinsics,
                 const TrackerConfig& config)
    : database_(std::move(database)),
      intrinsics_(intrinsics),
      config_(config),
      extractor_(config.features),
      detector_(*database_, config.detector),
      rotation_(config.maxVerificationsPerFrame),
      refiner_(config.refiner),
      exposure_(config.exposure),
      defocus_(config.defocus) {
    reset();
}

void Tracker::reset() {
    tracks_.clear();
    states_.clear();
    for (std::size_t i = 0; i < database_->size(); ++i) {
        Track track;
        track.presence = TargetPresence(config_.presence);
        track.filter = CornerFilter(config_.smoothing);
        tracks_.push_back(track);
        TargetState state;
        state.name = database_->target(i).name;
        state.heightOverWidth = database_->target(i).heightOverWidth;
        states_.push_back(state);
    }
    timings_ = {};
    frameNumber_ = 0;
    exposure_.reset();
    defocus_.reset();
    refiner_.setDefocus(0.0);
    rotation_.reset();
}

const std::vector<TargetState>& Tracker::process(const cv::Mat& rgb, double timeSeconds) {
    const Clock::time_point start = Clock::now();
    timings_ = {};
    ++frameNumber_;
    std::vector<bool> seen(tracks_.size(), false);
    const bool tooSmall = std::min(rgb.cols, rgb.rows) < kMinFrameSide;
    if (tooSmall && !rgb.empty() && rgb.size() != refusedSize_) {
        refusedSize_ = rgb.size();
        logError("vision: the tracker skips frames of " + std::to_string(rgb.cols) + "x" +
                 std::to_string(rgb.rows) + ", smaller than " + std::to_string(kMinFrameSide) +
                 " pixels a side");
    }
    if (rgb.empty() || rgb.type() != CV_8UC3 || tooSmall) {
        for (Track& track : tracks_) track.locked = false;
        publish(seen, timeSeconds);
        timings_.totalMs = millisecondsSince(start);
        return states_;
    }
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    pyramid_.build(grey, std::max(config_.refiner.coarsestLevel, searchLevel(grey.size())) + 1);

    if (config_.mode == TrackerMode::Tracking) {
        const Clock::time_point trackingStart = Clock::now();
        trackLocked(seen);
        timings_.trackingMs = millisecondsSince(trackingStart);
    } else {
        for (Track& track : tracks_) track.locked = false;
    }
    const Clock::time_point searchStart = Clock::now();
    search(seen);
    timings_.searchMs = millisecondsSince(searchStart);
    publish(seen, timeSeconds);
    timings_.totalMs = millisecondsSince(start);
    return states_;
}

int Tracker::searchLevel(cv::Size frameSize) const {
    int level = 0;
    while ((std::max(frameSize.width, frameSize.height) >> level) > config_.searchLongSide) ++level;
    return level;
}

bool Tracker::following(const Track& track) const {
    // Without a motion (one sighting only) a prediction would be a frozen pose, and one guessed from
    // rough detections too far off to draw by.
    return track.shown && track.step && !track.guessedStep &&
           framesSinceSeen(track) <= config_.maxPredictedFrames;
}

Corners Tracker::predictedCorners(const Track& track, std::int64_t frames) {
    if (!track.step) return track.rawCorners;
    Corners ahead;
    for (std::size_t c = 0; c < 4; ++c)
        ahead[c] = track.rawCorners[c] + static_cast<float>(frames) * (*track.step)[c];
    return ahead;
}

void Tracker::trackLocked(std::vector<bool>& seen) {
    const cv::Size frameSize = pyramid_.size();
    // One target a frame is enough to follow the camera's exposure and focus.
    bool measuredBlur = false;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& track = tracks_[i];
        if (!track.locked && !following(track)) continue;
        const TargetModel& model = database_->target(i);
        const std::int64_t ahead = framesSinceSeen(track);
        cv::Matx33d predicted =
            track.locked ? track.homography
                         : homographyFromCorners(model.referenceSize(), predictedCorners(track, ahead - 1));
        std::optional<Smear> smear;
        if (track.step) {
            const Corners expected = predictedCorners(track, ahead);
            if (plausibleTargetQuad(expected, frameSize, config_.detector.minAreaPixels))
                predicted = homographyFromCorners(model.referenceSize(), expected);
            // Where the motion model had the target one and two frames before this one.
            const cv::Matx33d previous =
                homographyFromCorners(model.referenceSize(), predictedCorners(track, ahead - 1));
            const std::optional<cv::Matx33d> beforePrevious =
                ahead == 1 ? track.before
                           : std::optional(homographyFromCorners(model.referenceSize(),
                                                                 predictedCorners(track, ahead - 2)));
            smear = Smear{previous, beforePrevious, exposure_.share()};
        }
        const std::optional<Refinement> aligned = refiner_.refine(model, pyramid_, predicted, smear);
        const Corners corners =
            aligned ? cornersUnderHomography(aligned->homography, model.referenceSize()) : Corners{};
        // When the alignment and the motion model disagree in shape, the frame is not trusted: the
        // target is shown by its prediction instead, and looked for again in the next frame. A
        // motion guessed from detections expects no shape precise enough for that.
        const bool held =
            aligned && plausibleTargetQuad(corners, frameSize, config_.detector.minAreaPixels) &&
            (track.locked || confirms(*aligned, predicted, model.referenceSize())) &&
            (!track.step || track.guessedStep || agreesWithMotion(predictedCorners(track, ahead), corners));
        if (!held) {
            // A target lost the frame after it was first taken on, before its motion was known:
            // where it was then tells the next detection how it moves.
            if (!track.step) {
                track.glimpse = track.rawCorners;
                track.glimpseFrame = track.lastSeenFrame;
            }
            track.locked = false;
            continue;
        }
        if (!measuredBlur) {
            if (smear) exposure_.observe(refiner_, model, pyramid_, aligned->homography, *smear);
            defocus_.observe(refiner_, model, pyramid_, aligned->homography, smear);
            refiner_.setDefocus(defocus_.radius());
            measuredBlur = true;
        }
        lock(i, aligned->homography);
        seen[i] = true;
        ++timings_.locked;
    }
}

void Tracker::search(std::vector<bool>& seen) {
    std::vector<bool> skip(tracks_.size(), false);
    cv::Mat mask;
    bool anyLocked = false;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        skip[i] = tracks_[i].locked;
        anyLocked = anyLocked || tracks_[i].locked;
    }
    if (std::all_of(skip.begin(), skip.end(), [](bool s) { return s; })) return;
    const int level = searchLevel(pyramid_.size());
    const cv::Mat& image = pyramid_.level(level);
    if (anyLocked) {
        mask = cv::Mat(image.size(), CV_8UC1, cv::Scalar(255));
        for (const Track& track : tracks_) {
            if (!track.locked) continue;
            std::vector<cv::Point> polygon;
            for (const cv::Point2f& p : track.rawCorners) {
                const cv::Point2f q = FramePyramid::toLevel(p, level);
                polygon.emplace_back(cvRound(q.x), cvRound(q.y));
            }
            cv::fillConvexPoly(mask, polygon, cv::Scalar(0));
            cv::polylines(mask, polygon, true, cv::Scalar(0), 2 * config_.maskMarginPixels);
        }
    }
    const float scale = FramePyramid::scale(level);
    const cv::Matx33d toFrame(scale, 0.0, 0.0, 0.0, scale, 0.0, 0.0, 0.0, 1.0);
    const FeatureSet features =
        extractor_.extract(image, mask, FrameFeatureExtractor::finerRegion(image.size(), frameNumber_));
    const std::vector<Candidate> candidates = detector_.findCandidates(features, skip);
    for (const Candidate* candidate : rotation_.choose(candidates)) {
        const std::size_t target = candidate->target;
        ++timings_.verified;
        const bool naive = config_.mode == TrackerMode::Naive;
        // Without the alignment to make it precise, a detection takes the slower, exhaustive match.
        const std::optional<Detection> detection =
            naive ? detector_.verifyExhaustively(target, features, image.size(), config_.detector.minInliers)
                  : detector_.verify(*candidate, features, image.size(),
                                     config_.detector.minInliersBeforeAlignment);
        if (!detection) continue;
        const cv::Matx33d detected = toFrame * detection->homography;
        if (naive) {
            tracks_[target].rawCorners =
                cornersUnderHomography(detected, database_->target(target).referenceSize());
            seen[target] = true;
            continue;
        }
        // A detection only counts once the picture itself lines up with the frame; this also makes
        // the first corners as precise as the tracked ones.
        const TargetModel& model = database_->target(target);
        Track& track = tracks_[target];
        std::optional<Refinement> aligned = refiner_.refine(model, pyramid_, detected);
        std::optional<cv::Point2f> motion;
        if (!aligned || !confirms(*aligned, detected, model.referenceSize()) ||
            (detection->fewVotes && aligned->level > 0)) {
            // A card sliding into view is smeared along its motion, which an alignment to the sharp
            // picture does not follow; the detection a frame or two before tells how it moves, and
            // the picture smeared that way may line up where the sharp one did not.
            const Corners found = cornersUnderHomography(detected, model.referenceSize());
            motion = glimpsedMotion(track, found);
            track.glimpse = found;
            track.glimpseFrame = frameNumber_;
            if (!motion) continue;
            aligned = alignSmeared(model, detected, *motion);
            if (!aligned) continue;
        } else {
            // Lined up sharp at once; a recent detection still tells how it moves.
            motion =
                glimpsedMotion(track, cornersUnderHomography(aligned->homography, model.referenceSize()));
        }
        // A target still shown by prediction is taken on again only where the prediction has it: a
        // detection elsewhere is another copy of the same card, or a mistake.
        if (track.shown) {
            const Corners expected = predictedCorners(track, framesSinceSeen(track));
            if (maxCornerDistance(expected,
                                  cornersUnderHomography(aligned->homography, model.referenceSize())) >
                kSameCopyShare * shortestSide(expected))
                continue;
        }
        lock(target, aligned->homography,
             motion ? std::optional(moved(aligned->homography, -*motion)) : std::nullopt);
        seen[target] = true;
    }
}

std::optional<cv::Point2f> Tracker::glimpsedMotion(const Track& track, const Corners& found) const {
    const std::int64_t frames = frameNumber_ - track.glimpseFrame;
    if (!track.glimpse || frames < 1 || frames > kGlimpseFrames) return std::nullopt;
    // The same card seen twice: about the same size, moved less than half its side a frame. The
    // corners of a detection in a smeared frame are rough; its centre is less so.
    const double area = quadArea(found), before = quadArea(*track.glimpse);
    if (area > kGlimpseAreaRatio * before || before > kGlimpseAreaRatio * area) return std::nullopt;
    const cv::Point2f motion = (centre(found) - centre(*track.glimpse)) / static_cast<float>(frames);
    if (cv::norm(motion) > kSameCopyShare * shortestSide(found)) return std::nullopt;
    return motion;
}

std::optional<Refinement> Tracker::alignSmeared(const TargetModel& model, const cv::Matx33d& detected,
                                                const cv::Point2f& motion) const {
    const Smear smear{moved(detected, -motion), moved(detected, -2.0f * motion), exposure_.share()};
    const std::optional<Refinement> aligned = refiner_.refine(model, pyramid_, detected, smear);
    // It must hold at the finest level and fit the frame better smeared than sharp: a smeared
    // picture is little more than its border, which every card shares, so the smear itself has to
    // be in the frame.
    if (!aligned || aligned->level > 0 || !confirms(*aligned, detected, model.referenceSize()))
        return std::nullopt;
    const std::optional<double> smeared =
        refiner_.correlation(model, pyramid_, aligned->homography, smear, kSmearPoints);
    const std::optional<double> sharp =
        refiner_.correlation(model, pyramid_, aligned->homography, std::nullopt, kSmearPoints);
    if (!smeared || !sharp || *smeared < *sharp + kSmearGain) return std::nullopt;
    return aligned;
}

void Tracker::lock(std::size_t target, const cv::Matx33d& homography,
                   const std::optional<cv::Matx33d>& glimpsed) {
    Track& track = tracks_[target];
    const cv::Size referenceSize = database_->target(target).referenceSize();
    // A target found again while it was shown by prediction keeps moving as it did: its motion
    // model stands in for the frame it was not seen in.
    track.before = std::nullopt;
    track.glimpse = std::nullopt;
    track.guessedStep = false;
    if (framesSinceSeen(track) == 1) {
        track.before = track.homography;
    } else if (track.shown && track.step) {
        track.before =
            homographyFromCorners(referenceSize, predictedCorners(track, framesSinceSeen(track) - 1));
    } else if (glimpsed) {
        track.before = glimpsed;
        track.guessedStep = true;
    }
    const Corners corners = cornersUnderHomography(homography, referenceSize);
    track.step = std::nullopt;
    if (track.before) {
        const Corners earlier = cornersUnderHomography(*track.before, referenceSize);
        Corners step;
        for (std::size_t c = 0; c < 4; ++c) step[c] = corners[c] - earlier[c];
        track.step = step;
    }
    track.locked = true;
    track.lastSeenFrame = frameNumber_;
    track.homography = homography;
    track.rawCorners = corners;
}

void Tracker::publish(const std::vector<bool>& seen, double timeSeconds) {
    const bool naive = config_.mode == TrackerMode::Naive;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& track = tracks_[i];
        TargetState& state = states_[i];
        const TargetModel& model = database_->target(i);
        state.seenThisFrame = seen[i];
        state.tracked = naive ? seen[i] : track.presence.update(seen[i]);
        state.status = seen[i]                                       ? TargetStatus::Found
                       : !naive && state.tracked && following(track) ? TargetStatus::Predicted
                                                                     : TargetStatus::Lost;
        track.shown = state.status != TargetStatus::Lost;
        if (!track.shown) {
            // Whatever comes next starts afresh: the smoothing must not glide from here to there.
            track.filter.reset();
            state.corners = {};
            state.hasPose = false;
            continue;
        }
        const Corners corners = seen[i] ? track.rawCorners : predictedCorners(track, framesSinceSeen(track));
        state.corners = naive ? corners : track.filter.filter(corners, timeSeconds);
        const std::optional<Pose> pose =
            poseFromCorners(state.corners, intrinsics_, model.widthMetres, model.heightMetres);
        state.hasPose = pose.has_value();
        if (pose) state.pose = *pose;
    }
}

}  // namespace brindle::vision
