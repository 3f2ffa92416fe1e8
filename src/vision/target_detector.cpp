/*
 * Finds which targets appear in a frame and the homography that maps each one's reference copy
 * onto it. findCandidates lets the frame's features vote through descriptor indexes built once in
 * the constructor and ranks the targets by votes. SearchRotation then picks which candidates get
 * the costlier check in this frame, so that strong but wrong ones cannot crowd out the rest.
 * verify fits a homography to a candidate's votes and, when that is promising but not enough,
 * gathers more matches around the predicted places; verifyExhaustively skips the votes and
 * compares one target with the whole frame. Both paths end in accept, which holds the final tests.
 */
#include "vision/target_detector.hpp"

#include "vision/hamming_matcher.hpp"

#include <algorithm>
#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace brindle::vision {
namespace {

// Cross product of o to a and o to b. For (0,0), (10,0), (10,10) it is 10 * 10 - 0 * 10 = 100,
// positive for a clockwise turn with y down.
double cross(const cv::Point2f& o, const cv::Point2f& a, const cv::Point2f& b) {
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

}  // namespace

// Refuses shapes that a flat card seen by a camera would hardly take. Four positive turns mean a
// convex outline that is not mirrored, so folded and flipped homographies fail first.
bool plausibleTargetQuad(const Corners& corners, cv::Size frameSize, double minAreaPixels) {
    // In image coordinates (y down) the corner order top-left, top-right, bottom-right, bottom-left
    // turns clockwise, which is a positive cross product at every corner.
    for (std::size_t i = 0; i < 4; ++i)
        if (cross(corners[i], corners[(i + 1) % 4], corners[(i + 2) % 4]) <= 0.0) return false;
    const double area = cv::contourArea(std::vector<cv::Point2f>(corners.begin(), corners.end()));
    if (area < minAreaPixels) return false;
    // Perspective shortens the far side, so opposite sides may differ, but by a factor of six at
    // most: 300 against 50 pixels still passes, 301 does not.
    const double top = cv::norm(corners[1] - corners[0]), bottom = cv::norm(corners[2] - corners[3]);
    const double left = cv::norm(corners[3] - corners[0]), right = cv::norm(corners[2] - corners[1]);
    if (std::max(top, bottom) > 6.0 * std::min(top, bottom) ||
        std::max(left, right) > 6.0 * std::min(left, right))
        return false;
    // Corners may lie outside the picture, up to two frame sizes on each side: for 640 x 480, x
    // runs from -1280 to 1920 and y from -960 to 1440. A NaN corner can slip through the
    // comparisons above, but it is contained in no rectangle and fails here.
    const cv::Rect2f reach(-2.0f * frameSize.width, -2.0f * frameSize.height, 5.0f * frameSize.width,
                           5.0f * frameSize.height);
    return std::all_of(corners.begin(), corners.end(),
                       [&reach](const cv::Point2f& p) { return reach.contains(p); });
}

// Prepares what the searches reuse for each frame. packed_ and points_ are indexed by target and
// then by keypoint, in the order of the target's feature set, which matchNear relies on.
TargetDetector::TargetDetector(const TargetDatabase& database, const DetectorConfig& config)
    : database_(database), config_(config) {
    for (std::size_t t = 0; t < database_.size(); ++t) {
        const FeatureSet& features = database_.target(t).features;
        packed_.push_back(packDescriptors(features.descriptors));
        std::vector<cv::Point2f>& points = points_.emplace_back();
        for (const cv::KeyPoint& k : features.keypoints) points.push_back(k.pt);
    }
    // Finer features and the others get separate indexes, so a frame feature is compared only with
    // target features of its own kind.
    for (const bool finer : {false, true}) {
        KindIndex& kind = finer ? finer_ : ownSize_;
        std::vector<cv::Mat> rows;
        std::vector<int> labels;
        for (std::size_t t = 0; t < database_.size(); ++t) {
            const FeatureSet& features = database_.target(t).features;
            for (std::size_t k = 0; k < features.keypoints.size(); ++k) {
                if (isFinerFeature(features.keypoints[k]) != finer) continue;
                rows.push_back(features.descriptors.row(static_cast<int>(k)));
                labels.push_back(static_cast<int>(t));
                // rows, labels and owner grow together: row n of the index belongs to owner[n],
                // which findCandidates uses to get from a match back to target and keypoint.
                // Skipping one of the three pushes would credit votes to the wrong target.
                kind.owner.emplace_back(t, static_cast<int>(k));
            }
        }
        cv::Mat all;
        if (!rows.empty()) cv::vconcat(rows, all);
        kind.index = DescriptorIndex(all, labels, config_.index);
    }
}

// Each frame feature gives at most one vote, while one target feature may collect several. Targets
// under minVotes or marked in skip are dropped, and a skip shorter than the database leaves the
// remaining targets in.
std::vector<Candidate> TargetDetector::findCandidates(const FeatureSet& frame,
                                                      const std::vector<bool>& skip) const {
    // Both passes of the loop below add to the same entries, so a target's votes from the two
    // kinds count together.
    std::vector<Candidate> byTarget(database_.size());
    for (const bool finer : {false, true}) {
        const KindIndex& kind = finer ? finer_ : ownSize_;
        std::vector<int> rows;
        for (std::size_t i = 0; i < frame.keypoints.size(); ++i)
            if (isFinerFeature(frame.keypoints[i]) == finer) rows.push_back(static_cast<int>(i));
        if (rows.empty()) continue;
        cv::Mat queries(static_cast<int>(rows.size()), frame.descriptors.cols, frame.descriptors.type());
        for (std::size_t q = 0; q < rows.size(); ++q)
            frame.descriptors.row(rows[q]).copyTo(queries.row(static_cast<int>(q)));
        const std::vector<IndexMatch> matches = kind.index.match(queries);
        for (std::size_t q = 0; q < matches.size(); ++q) {
            // The rival distance comes from another target, so two similar features on one card do
            // not silence each other. With a ratio of 0.75 and the nearest rival at 40, a distance
            // of 29 can vote and 30 cannot.
            const IndexMatch& m = matches[q];
            // Only distinctive matches vote: close, and clearly closer than any other target's feature.
            if (m.index < 0 || m.distance > config_.maxMatchDistance ||
                m.distance >= config_.ratio * static_cast<float>(m.otherLabelDistance))
                continue;
            const auto [target, keypoint] = kind.owner[static_cast<std::size_t>(m.index)];
            Candidate& candidate = byTarget[target];
            candidate.referencePoints.push_back(
                database_.target(target).features.keypoints[static_cast<std::size_t>(keypoint)].pt);
            // q counts the rows of this kind only; rows[q] leads back to the feature's place in
            // the frame.
            candidate.framePoints.push_back(frame.keypoints[static_cast<std::size_t>(rows[q])].pt);
        }
    }
    std::vector<Candidate> ranked;
    for (std::size_t t = 0; t < byTarget.size(); ++t) {
        if (static_cast<int>(byTarget[t].framePoints.size()) < config_.minVotes ||
            (t < skip.size() && skip[t]))
            continue;
        byTarget[t].target = t;
        ranked.push_back(std::move(byTarget[t]));
    }
    // The stable sort keeps database order among equal vote counts, so the same frame gives the
    // same ranking.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
        return a.framePoints.size() > b.framePoints.size();
    });
    return ranked;
}

// Tries the votes alone first and returns at once if they suffice. The guided rounds exist for a
// target whose votes agree on a place but are too few to be accepted.
std::optional<Detection> TargetDetector::verify(const Candidate& candidate, const FeatureSet& frame,
                                                cv::Size frameSize, int minInliers) const {
    const std::optional<Fit> first = ransac(candidate.referencePoints, candidate.framePoints);
    if (!first) return std::nullopt;
    if (std::optional<Detection> found =
            accept(candidate.target, *first, candidate.referencePoints.size(), frameSize, minInliers))
        return found;
    // A guide has to meet looser limits than a detection, as it only says where to look. If
    // minAreaPixels were 400, an outline of 100 square pixels would do here, while accept would
    // still ask for 400.
    if (first->inliers < config_.minGuideInliers ||
        !plausibleTargetQuad(
            cornersUnderHomography(first->homography, database_.target(candidate.target).referenceSize()),
            frameSize, 0.25 * config_.minAreaPixels))
        return std::nullopt;
    // The first homography rests on a few matches and may be a few pixels off far from them; a
    // second local match from the homography of the first one gathers what the first missed.
    cv::Matx33d guide = first->homography;
    for (int round = 0; round < 2; ++round) {
        const Candidate guided = matchNear(candidate.target, frame, guide);
        const std::optional<Fit> found = ransac(guided.referencePoints, guided.framePoints);
        if (!found) return std::nullopt;
        if (std::optional<Detection> detection =
                accept(candidate.target, *found, guided.referencePoints.size(), frameSize, minInliers)) {
            // Marks a detection whose guide rested on few inliers. The count is that of the first
            // fit, not of the larger guided one, so later matches cannot hide a thin start.
            detection->fewVotes = first->inliers < config_.minSureGuideInliers;
            return detection;
        }
        if (found->inliers < config_.minGuideInliers) return std::nullopt;
        // The next round searches around the improved homography; a round that falls below
        // minGuideInliers has ended the search before this point.
        guide = found->homography;
    }
    return std::nullopt;
}

// Needs no votes, so it can find a target that findCandidates did not rank, at the price of
// comparing its features with the entire frame.
std::optional<Detection> TargetDetector::verifyExhaustively(std::size_t target, const FeatureSet& frame,
                                                            cv::Size frameSize, int minInliers) const {
    const Candidate full = matchExhaustively(target, frame);
    return fit(target, full.referencePoints, full.framePoints, frameSize, minInliers);
}

// The second distance here comes from the same target, unlike in findCandidates, so a pattern that
// repeats within one card is ambiguous and gives no match.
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

// Pairs frame features with target features that the homography places within guideRadius of them.
// The radius must be positive, since it divides the coordinates below.
Candidate TargetDetector::matchNear(std::size_t target, const FeatureSet& frame,
                                    const cv::Matx33d& homography) const {
    const TargetModel& model = database_.target(target);
    Candidate candidate;
    candidate.target = target;
    // Without keypoints there is nothing to transform, and front() below needs at least one frame
    // feature.
    if (model.features.keypoints.empty() || frame.keypoints.empty()) return candidate;
    const std::vector<cv::Point2f>& reference = points_[target];
    std::vector<cv::Point2f> predicted;
    cv::perspectiveTransform(reference, predicted, cv::Matx33f(homography));
    // Frame features on a grid of cells one radius wide, so each target feature looks at the few
    // frame features of the 3 x 3 cells around its predicted place.
    const float cell = static_cast<float>(config_.guideRadius);
    cv::Rect2f bounds(frame.keypoints.front().pt, cv::Size2f(0, 0));
    // Each point counts as a one-pixel square, because OpenCV's union ignores empty rectangles and
    // bare points would not widen the bounds.
    for (const cv::KeyPoint& k : frame.keypoints) bounds |= cv::Rect2f(k.pt, cv::Size2f(1, 1));
    // The extra cell holds the remainder: with cells of 8 and a width of 100, 12.5 becomes 13
    // columns, and a point at offset 99 falls in column 12, the last one.
    const int columns = static_cast<int>(bounds.width / cell) + 1,
              rows = static_cast<int>(bounds.height / cell) + 1;
    std::vector<std::vector<int>> grid(static_cast<std::size_t>(columns * rows));
    const auto cellOf = [&](const cv::Point2f& p, int& cx, int& cy) {
        // Rounding down puts a place just left of the bounds in column -1; a plain cast would move
        // it to column 0.
        cx = static_cast<int>(std::floor((p.x - bounds.x) / cell));
        cy = static_cast<int>(std::floor((p.y - bounds.y) / cell));
    };
    for (std::size_t i = 0; i < frame.keypoints.size(); ++i) {
        int cx = 0, cy = 0;
        cellOf(frame.keypoints[i].pt, cx, cy);
        grid[static_cast<std::size_t>(cy * columns + cx)].push_back(static_cast<int>(i));
    }
    const std::vector<PackedDescriptor> frameDescriptors = packDescriptors(frame.descriptors);
    const std::vector<PackedDescriptor>& targetDescriptors = packed_[target];
    // For every frame feature, its nearest and second nearest among the target features predicted
    // near it: the ratio test then works as in the full match, within the neighbourhood.
    std::vector<NearestTwo> nearest(frame.keypoints.size());
    const float radius2 = cell * cell;
    for (std::size_t k = 0; k < predicted.size(); ++k) {
        const cv::Point2f& p = predicted[k];
        // Off the frame's features by more than a cell (or at infinity): nothing to compare with.
        if (!(p.x > bounds.x - cell && p.y > bounds.y - cell && p.x < bounds.br().x + cell &&
              p.y < bounds.br().y + cell))
            continue;
        // The test above has removed NaN and distant places, so the casts fit an int and cx lies
        // between -1 and columns. The loops clip its neighbours to the grid.
        int cx = 0, cy = 0;
        cellOf(p, cx, cy);
        for (int y = std::max(0, cy - 1); y <= std::min(rows - 1, cy + 1); ++y)
            for (int x = std::max(0, cx - 1); x <= std::min(columns - 1, cx + 1); ++x)
                for (int i : grid[static_cast<std::size_t>(y * columns + x)]) {
                    const cv::KeyPoint& f = frame.keypoints[static_cast<std::size_t>(i)];
                    const cv::Point2f d = f.pt - p;
                    if (d.dot(d) > radius2 ||
                        isFinerFeature(f) != isFinerFeature(model.features.keypoints[k]))
                        continue;
                    NearestTwo& m = nearest[static_cast<std::size_t>(i)];
                    const int distance =
                        hammingDistance(frameDescriptors[static_cast<std::size_t>(i)], targetDescriptors[k]);
                    // Distances 40, 25 and 30 in turn leave best 25 and second 30; with a ratio of
                    // 0.8 the limit is 24, so that feature is dropped as ambiguous. A tie with the
                    // best becomes the second and counts against it too.
                    if (distance < m.best) {
                        m.second = m.best;
                        m.best = distance;
                        m.bestIndex = static_cast<int>(k);
                    } else if (distance < m.second) {
                        m.second = distance;
                    }
                }
    }
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        const NearestTwo& m = nearest[i];
        if (m.bestIndex < 0 || m.best > config_.maxMatchDistance || m.best >= config_.ratio * m.second)
            continue;
        candidate.referencePoints.push_back(reference[static_cast<std::size_t>(m.bestIndex)]);
        candidate.framePoints.push_back(frame.keypoints[i].pt);
    }
    return candidate;
}

// The homography maps reference pixels to frame pixels, the direction that matchNear and the
// corner checks expect. Inliers are the pairs it reproduces within ransacPixels.
std::optional<TargetDetector::Fit> TargetDetector::ransac(const std::vector<cv::Point2f>& referencePoints,
                                                          const std::vector<cv::Point2f>& framePoints) const {
    // A homography has eight degrees of freedom and each pair fixes two, so fewer than four pairs
    // cannot determine one.
    if (referencePoints.size() < 4) return std::nullopt;
    std::vector<uchar> inlierMask;
    const cv::Mat h = cv::findHomography(referencePoints, framePoints, cv::RANSAC, config_.ransacPixels,
                                         inlierMask, config_.ransacIterations, 0.995);
    if (h.empty()) return std::nullopt;
    return Fit{cv::Matx33d(h), cv::countNonZero(inlierMask)};
}

std::optional<Detection> TargetDetector::accept(std::size_t target, const Fit& found, std::size_t matches,
                                                cv::Size frameSize, int minInliers) const {
    // The share guards against large match sets in which a few pairs agree by chance: at a share
    // of 0.25, 40 matches need 10 inliers even when minInliers is 8.
    if (found.inliers < minInliers || found.inliers < config_.minInlierShare * static_cast<double>(matches))
        return std::nullopt;
    Detection detection{target, found.homography, static_cast<int>(matches), found.inliers};
    if (!plausibleTargetQuad(
            cornersUnderHomography(detection.homography, database_.target(target).referenceSize()), frameSize,
            config_.minAreaPixels))
        return std::nullopt;
    return detection;
}

std::optional<Detection> TargetDetector::fit(std::size_t target,
                                             const std::vector<cv::Point2f>& referencePoints,
                                             const std::vector<cv::Point2f>& framePoints, cv::Size frameSize,
                                             int minInliers) const {
    // Inliers cannot outnumber the pairs, so a set this small would fail in accept anyway and the
    // RANSAC run is saved.
    if (static_cast<int>(referencePoints.size()) < minInliers) return std::nullopt;
    const std::optional<Fit> found = ransac(referencePoints, framePoints);
    if (!found) return std::nullopt;
    return accept(target, *found, referencePoints.size(), frameSize, minInliers);
}

// Targets not chosen in the previous call go first, then the others, each group in ranked order.
// With A, B, C and two places per frame, the calls give A B, then C A, then B A. The returned
// pointers refer into candidates, which must outlive them.
std::vector<const Candidate*> SearchRotation::choose(const std::vector<Candidate>& candidates) {
    std::vector<const Candidate*> order;
    std::vector<const Candidate*> waiting;
    for (const Candidate& c : candidates)
        (std::find(triedBefore_.begin(), triedBefore_.end(), c.target) == triedBefore_.end() ? order
                                                                                             : waiting)
            .push_back(&c);
    order.insert(order.end(), waiting.begin(), waiting.end());
    // A perFrame_ of zero or less chooses nothing; the clamp keeps a negative value from becoming
    // a huge unsigned size.
    if (order.size() > static_cast<std::size_t>(std::max(0, perFrame_)))
        order.resize(static_cast<std::size_t>(std::max(0, perFrame_)));
    // Only the latest choice is remembered, and as target numbers, because the candidates
    // themselves are built anew for each search.
    triedBefore_.clear();
    for (const Candidate* c : order) triedBefore_.push_back(c->target);
    return order;
}

}  // namespace brindle::vision
