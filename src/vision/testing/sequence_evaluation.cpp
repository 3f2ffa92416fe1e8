/*
 * Measures trackers against ground truth. evaluateSequence pulls frames from the source, lets each
 * tracker process them and passes states and timings to that tracker's SequenceScorer, whose
 * report then pools the figures over targets. Frames must be added in order, because false founds
 * and waits depend on what was shown and visible in the frame before.
 */
#include "vision/testing/sequence_evaluation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brindle::vision::testing {
namespace {

constexpr double kWrongPlacePixels = 25.0;

// This is the horizontal extent, not the length of a side: a card turned by 90 degrees spans its
// height.
double quadWidth(const Corners& corners) {
    float lo = corners[0].x, hi = corners[0].x;
    for (const cv::Point2f& p : corners) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    return hi - lo;
}

}  // namespace

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    // Interpolates between neighbours: for 10, 20, 30, 40 and p = 50 the rank is 1.5, which gives
    // 25. At p = 100 the rank is the last index, so the upper neighbour is held there.
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(values.size() - 1, below + 1);
    return values[below] + (values[above] - values[below]) * (rank - static_cast<double>(below));
}

double SequenceReport::medianCornerError() const {
    return percentileCornerError(50.0);
}

double SequenceReport::percentileCornerError(double p) const {
    std::vector<double> all;
    for (const TargetReport& t : targets) all.insert(all.end(), t.cornerErrors.begin(), t.cornerErrors.end());
    return percentile(all, p);
}

double SequenceReport::withinFivePixelsShare() const {
    int within = 0, visible = 0;
    // Summing before dividing weights targets by their visible frames: 90 of 100 and 0 of 10 give
    // 0.82, not 0.45.
    for (const TargetReport& t : targets) within += t.withinFivePixels, visible += t.fullyVisibleFrames;
    return visible > 0 ? static_cast<double>(within) / visible : std::numeric_limits<double>::quiet_NaN();
}

int SequenceReport::worstFramesToFound() const {
    int worst = 0;
    for (const TargetReport& t : targets)
        for (int n : t.framesToFound) {
            // A single failed episode outweighs any count. Without any episode the result is 0.
            if (n < 0) return -1;
            worst = std::max(worst, n);
        }
    return worst;
}

int SequenceReport::falseFoundCount() const {
    int count = 0;
    for (const TargetReport& t : targets) count += t.falseFound;
    return count;
}

double SequenceReport::medianMilliseconds() const {
    return percentile(frameMilliseconds, 50.0);
}
double SequenceReport::percentileMilliseconds(double p) const {
    return percentile(frameMilliseconds, p);
}

double SequenceReport::trackingMillisecondsPerTarget() const {
    // The time covers the whole tracking step, including alignments that did not hold, while the
    // tracker counts just those that did.
    return alignedTargets > 0 ? trackingMilliseconds / alignedTargets
                              : std::numeric_limits<double>::quiet_NaN();
}

SequenceScorer::SequenceScorer(const TargetDatabase& database) : targets_(database.size()) {
    // Slots follow database order, the order in which the tracker lists its states; add() pairs
    // them by index.
    for (std::size_t i = 0; i < database.size(); ++i) targets_[i].report.name = database.target(i).name;
}

void SequenceScorer::add(const CameraFrame& frame, const std::vector<TargetState>& states,
                         const TrackerTimings& timings) {
    frameMilliseconds_.push_back(timings.totalMs);
    trackingMilliseconds_ += timings.trackingMs;
    alignedTargets_ += timings.locked;
    ++frames_;
    for (std::size_t i = 0; i < targets_.size() && i < states.size(); ++i) {
        const TargetState& state = states[i];
        Progress& progress = targets_[i];
        TargetReport& out = progress.report;
        const TargetTruth* truth = frame.truthFor(state.name);
        const bool fully = truth != nullptr && truth->visibility == Visibility::FullyVisible;
        const bool inView = truth != nullptr && truth->visibility != Visibility::NotVisible;
        // What the application draws: corners while found or predicted.
        const bool shown = state.status != TargetStatus::Lost;
        if (state.tracked) ++out.trackedFrames;
        if (state.tracked || inView) progress.reported = true;
        // Infinity marks a missing comparison. It cannot reach cornerErrors, which takes values
        // only when the target is shown and has a truth.
        const double error = shown && truth != nullptr ? meanCornerDistance(state.corners, truth->corners)
                                                       : std::numeric_limits<double>::infinity();
        // Only the change to shown counts, so a target that stays in a wrong place adds one false
        // found, not one per frame.
        if (shown && !progress.wasShown) {
            if (!inView || error > kWrongPlacePixels) ++out.falseFound;
            if (!out.widthShareAtFirstFound && truth != nullptr)
                out.widthShareAtFirstFound = quadWidth(truth->corners) / frame.rgb.cols;
        }
        if (fully) {
            ++out.fullyVisibleFrames;
            if (shown) {
                out.cornerErrors.push_back(error);
                // The worst corner decides here: distances of 1, 1, 1 and 6 have a mean of 2.25
                // but are not within five pixels.
                if (maxCornerDistance(state.corners, truth->corners) <= 5.0) ++out.withinFivePixels;
            }
            // A target lost while it stays fully visible starts no wait. One that is still waiting
            // when it becomes fully visible again restarts at 0.
            if (!progress.wasFullyVisible && !shown) {
                progress.waiting = true;
                progress.waitedFrames = 0;
            }
        }
        // This also runs in the frame that starts the wait: fully visible but not shown in frames
        // 10 and 11, then shown in 12, records 2.
        if (progress.waiting) {
            if (shown) {
                out.framesToFound.push_back(progress.waitedFrames);
                progress.waiting = false;
            } else if (!inView) {
                out.framesToFound.push_back(-1);
                progress.waiting = false;
            } else {
                ++progress.waitedFrames;
            }
        }
        progress.wasShown = shown;
        progress.wasFullyVisible = fully;
    }
}

SequenceReport SequenceScorer::report() const {
    SequenceReport report;
    report.frameMilliseconds = frameMilliseconds_;
    report.trackingMilliseconds = trackingMilliseconds_;
    report.alignedTargets = alignedTargets_;
    report.frames = frames_;
    for (const Progress& progress : targets_) {
        if (!progress.reported) continue;
        report.targets.push_back(progress.report);
        // The open wait is closed in the copy alone, so add() can go on after a report.
        if (progress.waiting) report.targets.back().framesToFound.push_back(-1);
    }
    return report;
}

SequenceReport evaluateSequence(CameraSource& source, Tracker& tracker, int maxFrames) {
    return evaluateSequence(source, std::vector<Tracker*>{&tracker}, maxFrames).front();
}

std::vector<SequenceReport> evaluateSequence(CameraSource& source, const std::vector<Tracker*>& trackers,
                                             int maxFrames) {
    std::vector<SequenceScorer> scorers;
    for (const Tracker* tracker : trackers) scorers.emplace_back(tracker->database());
    CameraFrame frame;
    // The limit is tested first, so no frame beyond it is taken from the source. The trackers are
    // not reset here and keep the tracks they came with.
    for (int n = 0; (maxFrames < 0 || n < maxFrames) && source.nextFrame(frame); ++n)
        for (std::size_t t = 0; t < trackers.size(); ++t)
            scorers[t].add(frame, trackers[t]->process(frame.rgb, frame.timestampSeconds),
                           trackers[t]->lastTimings());
    std::vector<SequenceReport> reports;
    for (const SequenceScorer& scorer : scorers) reports.push_back(scorer.report());
    return reports;
}

}  // namespace brindle::vision::testing
