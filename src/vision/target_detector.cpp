#include "vision/target_detector.hpp"

#include "vision/hamming_matcher.hpp"

#include <algorithm>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace brindle::vision {
namespace {

double cross(const cv::Point2f& o, const cv::Point2f& a, const cv::Point2f& b) {
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

}  // namespace

bool plausibleTargetQuad(const Corners& corners, cv::Size frameSize, double minAreaPixels) {
    // In image coordinates (y down) the corner order top-left, top-right, bottom-right, bottom-left
    // turns clockwise, which is a positive cross product at every corner.
    for (std::size_t i = 0; i < 4; ++i)
        if (cross(corners[i], corners[(i + 1) % 4], corners[(i + 2) % 4]) <= 0.0) return false;
    const double area = cv::contourArea(std::vector<cv::Point2f>(corners.begin(), corners.end()));
    if (area < minAreaPixels) return false;
    const double top = cv::norm(corners[1] - corners[0]), bottom = cv::norm(corners[2] - corners[3]);
    const double left = cv::norm(corners[3] - corners[0]), right = cv::norm(corners[2] - corners[1]);
    if (std::max(top, bottom) > 6.0 * std::min(top, bottom) ||
        std::max(left, right) > 6.0 * std::min(left, right))
        return false;
    const cv::Rect2f reach(-2.0f * frameSize.width, -2.0f * frameSize.height, 5.0f * frameSize.width,
                           5.0f * frameSize.height);
    return std::all_of(corners.begin(), corners.end(),
                       [&reach](const cv::Point2f& p) { return reach.contains(p); });
}

TargetDetector::TargetDetector(const TargetDatabase& database, const DetectorConfig& config)
    : database_(database), config_(config) {
    std::vector<cv::Mat> rows;
    std::vector<int> labels;
    for (std::size_t t = 0; t < database_.size(); ++t) {
        const FeatureSet& features = database_.target(t).features;
        rows.push_back(features.descriptors);
        labels.insert(labels.end(), static_cast<std::size_t>(features.descriptors.rows), static_cast<int>(t));
        for (int k = 0; k < features.descriptors.rows; ++k) owner_.emplace_back(t, k);
    }
    cv::Mat all;
    if (!rows.empty()) cv::vconcat(rows, all);
    index_ = DescriptorIndex(all, labels, config_.index);
}

std::vector<Candidate> TargetDetector::findCandidates(const FeatureSet& frame,
                                                      const std::vector<bool>& skip) const {
    std::vector<Candidate> byTarget(database_.size());
    const std::vector<IndexMatch> matches = index_.match(frame.descriptors);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const IndexMatch& m = matches[i];
        // Only distinctive matches vote: close, and clearly closer than any other target's feature.
        if (m.index < 0 || m.distance > config_.maxMatchDistance ||
            m.distance >= config_.ratio * static_cast<float>(m.otherLabelDistance))
            continue;
        const auto [target, keypoint] = owner_[static_cast<std::size_t>(m.index)];
        Candidate& candidate = byTarget[target];
        candidate.referencePoints.push_back(
            database_.target(target).features.keypoints[static_cast<std::size_t>(keypoint)].pt);
        candidate.framePoints.push_back(frame.keypoints[i].pt);
    }
    std::vector<Candidate> ranked;
    for (std::size_t t = 0; t < byTarget.size(); ++t) {
        if (static_cast<int>(byTarget[t].framePoints.size()) < config_.minVotes ||
            (t < skip.size() && skip[t]))
            continue;
        byTarget[t].target = t;
        ranked.push_back(std::move(byTarget[t]));
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
        return a.framePoints.size() > b.framePoints.size();
    });
    return ranked;
}

std::optional<Detection> TargetDetector::verify(const Candidate& candidate, const FeatureSet& frame,
                                                cv::Size frameSize, int minInliers) const {
    if (std::optional<Detection> found =
            fit(candidate.target, candidate.referencePoints, candidate.framePoints, frameSize, minInliers))
        return found;
    // The index misses some matches; the target's own features, matched in full, may still hold.
    return verifyExhaustively(candidate.target, frame, frameSize, minInliers);
}

std::optional<Detection> TargetDetector::verifyExhaustively(std::size_t target, const FeatureSet& frame,
                                                            cv::Size frameSize, int minInliers) const {
    const Candidate full = matchExhaustively(target, frame);
    return fit(target, full.referencePoints, full.framePoints, frameSize, minInliers);
}

Candidate TargetDetector::matchExhaustively(std::size_t target, const FeatureSet& frame) const {
    const TargetModel& model = database_.target(target);
    Candidate candidate;
    candidate.target = target;
    const std::vector<NearestTwo> nearest = nearestTwo(frame.descriptors, model.features.descriptors);
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        const NearestTwo& m = nearest[i];
        if (m.bestIndex < 0 || m.best > config_.maxMatchDistance || m.best >= config_.ratio * m.second)
            continue;
        candidate.referencePoints.push_back(
            model.features.keypoints[static_cast<std::size_t>(m.bestIndex)].pt);
        candidate.framePoints.push_back(frame.keypoints[i].pt);
    }
    return candidate;
}

std::optional<Detection> TargetDetector::fit(std::size_t target,
                                             const std::vector<cv::Point2f>& referencePoints,
                                             const std::vector<cv::Point2f>& framePoints, cv::Size frameSize,
                                             int minInliers) const {
    if (static_cast<int>(referencePoints.size()) < minInliers) return std::nullopt;
    std::vector<uchar> inlierMask;
    const cv::Mat h = cv::findHomography(referencePoints, framePoints, cv::RANSAC, config_.ransacPixels,
                                         inlierMask, 2000, 0.995);
    if (h.empty()) return std::nullopt;
    const int inliers = cv::countNonZero(inlierMask);
    if (inliers < minInliers ||
        inliers < config_.minInlierShare * static_cast<double>(referencePoints.size()))
        return std::nullopt;
    Detection detection{target, cv::Matx33d(h), static_cast<int>(referencePoints.size()), inliers};
    if (!plausibleTargetQuad(
            cornersUnderHomography(detection.homography, database_.target(target).referenceSize()), frameSize,
            config_.minAreaPixels))
        return std::nullopt;
    return detection;
}

}  // namespace brindle::vision
