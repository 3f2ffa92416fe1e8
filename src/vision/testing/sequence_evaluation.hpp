// Running a camera source with ground truth through a tracker and scoring the result.
//
// A target is shown in a frame when the tracker gives corners for it (found or predicted, see
// TargetStatus). Corner error of a frame = mean distance of the four shown corners from the true
// ones, counted in frames where the target is fully visible (a fully visible frame in which the
// target is not shown counts as a miss). "Within 5 px" asks all four corners to be within 5 pixels.
// A false found is a target turning shown while it is not in view, or shown far (over 25 px) from
// where it is. Frames to found are counted from each time a target becomes fully visible without
// being shown; 0 means found in that very frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vision/camera_source.hpp"
#include "vision/tracker.hpp"

namespace brindle::vision::testing {

struct TargetReport {
    std::string name;
    int fullyVisibleFrames = 0;
    int trackedFrames = 0;             // found with hysteresis
    int withinFivePixels = 0;          // of the fully visible frames
    std::vector<double> cornerErrors;  // one per fully visible and tracked frame
    std::vector<int> framesToFound;    // one per episode of full visibility; -1 = never found
    int falseFound = 0;
    std::optional<double> widthShareAtFirstFound;  // target width / frame width when first found
};

struct SequenceReport {
    std::vector<TargetReport> targets;  // one per database target that was in view or reported
    std::vector<double> frameMilliseconds;
    double trackingMilliseconds = 0.0;  // summed over the sequence
    int alignedTargets = 0;             // target alignments over the sequence
    int frames = 0;

    double medianCornerError() const;
    double percentileCornerError(double percentile) const;
    double withinFivePixelsShare() const;  // over all fully visible frames of all targets
    int worstFramesToFound() const;        // -1 when some episode never found its target
    int falseFoundCount() const;
    double medianMilliseconds() const;
    double percentileMilliseconds(double percentile) const;
    double trackingMillisecondsPerTarget() const;  // NaN when nothing was tracked
};

// Scores one tracker's states, frame by frame, against the frames' ground truth.
class SequenceScorer {
  public:
    explicit SequenceScorer(const TargetDatabase& database);

    void add(const CameraFrame& frame, const std::vector<TargetState>& states, const TrackerTimings& timings);
    SequenceReport report() const;

  private:
    struct Progress {
        TargetReport report;
        bool wasShown = false;
        bool wasFullyVisible = false;
        bool waiting = false;  // fully visible, not yet found
        int waitedFrames = 0;
        bool reported = false;
    };
    std::vector<Progress> targets_;
    std::vector<double> frameMilliseconds_;
    double trackingMilliseconds_ = 0.0;
    int alignedTargets_ = 0;
    int frames_ = 0;
};

SequenceReport evaluateSequence(CameraSource& source, Tracker& tracker, int maxFrames = -1);
// Runs several trackers on the same frames, each frame made once: one report per tracker, in order.
std::vector<SequenceReport> evaluateSequence(CameraSource& source, const std::vector<Tracker*>& trackers,
                                             int maxFrames = -1);

double percentile(std::vector<double> values, double percentile);

}  // namespace brindle::vision::testing
