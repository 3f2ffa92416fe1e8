#include "vision/tracker.hpp"

#include <algorithm>
#include <chrono>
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

Tracker::Tracker(std::shared_ptr<const TargetDatabase> database, CameraIntrinsics intrinsics,
                 const TrackerConfig& config)
    : database_(std::move(database)),
      intrinsics_(intrinsics),
      config_(config),
      extractor_(config.features),
      detector_(*database_, config.detector),
      rotation_(config.maxVerificationsPerFrame),
      refiner_(config.refiner),
      exposure_(config.exposure) {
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

void Tracker::trackLocked(std::vector<bool>& seen) {
    const cv::Size frameSize = pyramid_.size();
    // One target a frame is enough to follow the camera's exposure.
    bool measuredExposure = false;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& track = tracks_[i];
        if (!track.locked) continue;
        const TargetModel& model = database_->target(i);
        cv::Matx33d predicted = track.homography;
        std::optional<Smear> smear;
        if (track.before) {
            const Corners earlier = cornersUnderHomography(*track.before, model.referenceSize());
            Corners ahead;
            for (std::size_t c = 0; c < 4; ++c)
                ahead[c] = track.rawCorners[c] + (track.rawCorners[c] - earlier[c]);
            if (plausibleTargetQuad(ahead, frameSize, config_.detector.minAreaPixels))
                predicted = homographyFromCorners(model.referenceSize(), ahead);
            smear = Smear{track.homography, track.before, exposure_.share()};
        }
        const std::optional<Refinement> aligned = refiner_.refine(model, pyramid_, predicted, smear);
        const Corners corners =
            aligned ? cornersUnderHomography(aligned->homography, model.referenceSize()) : Corners{};
        if (!aligned || !plausibleTargetQuad(corners, frameSize, config_.detector.minAreaPixels)) {
            track.locked = false;
            continue;
        }
        if (smear && !measuredExposure) {
            exposure_.observe(refiner_, model, pyramid_, aligned->homography, *smear);
            measuredExposure = true;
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
    const FeatureSet features = extractor_.extract(image, mask);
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
        const std::optional<Refinement> aligned =
            refiner_.refine(database_->target(target), pyramid_, detected);
        if (!aligned || !confirms(*aligned, detected, database_->target(target).referenceSize())) continue;
        lock(target, aligned->homography);
        seen[target] = true;
    }
}

void Tracker::lock(std::size_t target, const cv::Matx33d& homography) {
    Track& track = tracks_[target];
    // A target found again right after losing its lock keeps moving as it did.
    track.before = track.lastSeenFrame == frameNumber_ - 1 ? std::optional(track.homography) : std::nullopt;
    track.locked = true;
    track.lastSeenFrame = frameNumber_;
    track.homography = homography;
    track.rawCorners = cornersUnderHomography(homography, database_->target(target).referenceSize());
    if (!track.presence.found()) track.filter.reset();
}

void Tracker::publish(const std::vector<bool>& seen, double timeSeconds) {
    const bool naive = config_.mode == TrackerMode::Naive;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& track = tracks_[i];
        TargetState& state = states_[i];
        const TargetModel& model = database_->target(i);
        state.seenThisFrame = seen[i];
        state.tracked = naive ? seen[i] : track.presence.update(seen[i]);
        if (!state.tracked) {
            track.filter.reset();
            state.hasPose = false;
            continue;
        }
        if (!seen[i]) continue;  // coasting: keep the last corners and pose
        state.corners = naive ? track.rawCorners : track.filter.filter(track.rawCorners, timeSeconds);
        const std::optional<Pose> pose =
            poseFromCorners(state.corners, intrinsics_, model.widthMetres, model.heightMetres);
        state.hasPose = pose.has_value();
        if (pose) state.pose = *pose;
    }
}

}  // namespace brindle::vision
