/*
 * Runs two tracker modes over the same desk frames and prints a line of accuracy, stability and
 * timing for each. The chosen sequences share one database; runOne renders each frame once and
 * passes it to both trackers, each with a CopyScorer of its own. A scorer must receive the frames
 * in order and without gaps, since first detections, copy jumps and the delay after leaving the
 * view are worked out from what it remembers of earlier frames.
 */
#include "printed_sequences.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "desktop/bindings/tracking/content_targets.hpp"
#include "desktop/bindings/tracking/desk_hard_sequences.hpp"
#include "vision/target_database.hpp"
#include "vision/testing/sequence_evaluation.hpp"
#include "vision/tracker.hpp"
#include "vision/virtual_desk.hpp"

namespace brindle::bench {
namespace {

namespace bv = brindle::vision;
namespace bt = brindle::vision::testing;

// The limit on the mean corner error, in pixels, beyond which shown corners belong to no copy. It
// decides false detections, jumps, the first detection and which copy is remembered.
constexpr double kWrongPlacePixels = 25.0;

// What the application draws by: corners it is given for this frame.
bool showsCorners(const bv::TargetState& state) {
    return state.status != bv::TargetStatus::Lost;
}

// One tracker's run over a sequence whose targets are all copies of one card. Errors are measured
// to the nearest copy; a copy jump is a frame that shows corners nearest another copy than the
// frame before did, with no frame without corners in between.
class CopyScorer {
  public:
    explicit CopyScorer(std::size_t target) : target_(target) {}

    void add(const bv::CameraFrame& frame, const std::vector<bv::TargetState>& states,
             const bv::TrackerTimings& timings) {
        // Timings are kept for every frame, including those without the card, so the percentiles
        // cover searching as well as tracking.
        milliseconds_.push_back(timings.totalMs);
        const bv::TargetState& state = states[target_];
        bool inView = false, fully = false;
        // Several truths can carry the same name. One visible copy is enough to set a flag, so
        // fullyVisible_ counts frames, not copies.
        for (const bv::TargetTruth& truth : frame.truth) {
            if (truth.name != state.name) continue;
            inView = inView || truth.visibility != bv::Visibility::NotVisible;
            fully = fully || truth.visibility == bv::Visibility::FullyVisible;
        }
        if (fully) ++fullyVisible_;
        if (fully && !firstVisible_) firstVisible_ = frame.index;
        const bool shows = showsCorners(state);
        std::optional<std::size_t> copy;
        double error = std::numeric_limits<double>::infinity();
        // Finds the copy nearest to the shown corners. Its position in frame.truth serves as its
        // identity between frames, so jump counting depends on the desk listing the copies in the
        // same order each time. If nothing matches, copy stays empty and the error infinite.
        for (std::size_t k = 0; k < frame.truth.size(); ++k) {
            const bv::TargetTruth& truth = frame.truth[k];
            if (truth.name != state.name || !shows) continue;
            const double e = bv::meanCornerDistance(state.corners, truth.corners);
            if (e < error) error = e, copy = k;
        }
        if (shows) {
            const bool wholeCopy = copy && frame.truth[*copy].visibility == bv::Visibility::FullyVisible;
            // Errors are recorded only when the nearest copy is entirely in view. The 5-pixel test
            // is stricter than the average, as it applies to the worst corner.
            if (wholeCopy) {
                errors_.push_back(error);
                if (bv::maxCornerDistance(state.corners, frame.truth[*copy].corners) <= 5.0) ++within_;
            }
            // Counted only on the frame where corners first appear, so a false detection lasting
            // ten frames counts once. Corners with no copy to match have infinite error and are
            // included.
            if (!shown_ && (!inView || error > kWrongPlacePixels)) ++falseFound_;
            // Both the remembered copy and the new one must have been within the limit. Going from
            // copy 0 at 4 px to copy 1 at 6 px is one jump; a badly placed frame in between
            // neither counts as one nor erases the remembered copy.
            if (shown_ && copy && lastCopy_ && *copy != *lastCopy_ && error <= kWrongPlacePixels) ++jumps_;
            // The delay runs from the first frame with a whole copy in view: visible from frame 12
            // and found at frame 15 gives 3.
            if (!firstFound_ && firstVisible_ && error <= kWrongPlacePixels)
                firstFound_ = frame.index - *firstVisible_;
            if (error <= kWrongPlacePixels) lastCopy_ = copy;
        }
        // The count starts on the frame where the card leaves and rises with each frame that still
        // shows corners, that one included. Corners on three such frames and none on the fourth
        // give 3; corners gone at once give 0. If the card returns first, the count is dropped
        // unrecorded.
        if (wasInView_ && !inView) leaving_ = 0;
        if (leaving_) {
            if (!shows || inView) {
                if (!inView) worstLeaving_ = std::max(worstLeaving_, *leaving_);
                leaving_.reset();
            } else {
                ++*leaving_;
            }
        }
        // Updated last, because the tests above need the values of the previous frame.
        shown_ = shows;
        wasInView_ = inView;
    }

    // within5 is divided by all frames with a whole copy in view, so 90 good frames of 120 give
    // 75.0 even if some of the rest showed no corners. A dash stands for an event that never
    // happened.
    void print(const std::string& label, const std::string& sizeLabel, const char* mode) const {
        std::printf(
            "%-18s %-9s %-7s err med %6.2f p95 %7.2f px  within5 %5.1f %%  first-found %3s  false %2d  "
            "jumps %2d  leave-to-lost %3s  ms med %6.2f p95 %6.2f\n",
            label.c_str(), sizeLabel.c_str(), mode, bt::percentile(errors_, 50.0),
            bt::percentile(errors_, 95.0), fullyVisible_ > 0 ? 100.0 * within_ / fullyVisible_ : 0.0,
            firstFound_ ? std::to_string(*firstFound_).c_str() : "-", falseFound_, jumps_,
            worstLeaving_ >= 0 ? std::to_string(worstLeaving_).c_str() : "-",
            bt::percentile(milliseconds_, 50.0), bt::percentile(milliseconds_, 95.0));
    }

  private:
    std::size_t target_;
    std::vector<double> errors_, milliseconds_;
    int fullyVisible_ = 0, within_ = 0, falseFound_ = 0, jumps_ = 0;
    std::optional<std::int64_t> firstVisible_, firstFound_;
    std::optional<std::size_t> lastCopy_;
    std::optional<int> leaving_;  // frames since the card left the view, while corners are still shown
    // Starts at -1 so that a card lost immediately, which scores 0, differs from one that never
    // left the view.
    int worstLeaving_ = -1;
    bool shown_ = false, wasInView_ = false;
};

void runOne(const std::shared_ptr<const bv::TargetDatabase>& database, const bv::VirtualDeskConfig& desk,
            const std::string& label) {
    bv::VirtualDesk source(desk);
    // The first target's name stands for the whole desk, since every target there is taken to be a
    // copy of the same card.
    const std::optional<std::size_t> target = database->find(desk.targets.front().name);
    if (!source.open() || !target) return;
    const std::vector<bv::TrackerMode> modes{bv::TrackerMode::Tracking, bv::TrackerMode::Naive};
    std::vector<std::unique_ptr<bv::Tracker>> trackers;
    std::vector<CopyScorer> scorers;
    for (bv::TrackerMode mode : modes) {
        bv::TrackerConfig config;
        config.mode = mode;
        trackers.push_back(std::make_unique<bv::Tracker>(database, source.intrinsics(), config));
        scorers.emplace_back(*target);
    }
    bv::CameraFrame frame;
    // Rendering once per frame and looping over the trackers inside gives both modes identical
    // input, so differences in their lines come from the mode alone.
    while (source.nextFrame(frame))
        for (std::size_t m = 0; m < trackers.size(); ++m)
            scorers[m].add(frame, trackers[m]->process(frame.rgb, frame.timestampSeconds),
                           trackers[m]->lastTimings());
    const std::string size =
        std::to_string(desk.frameSize.width) + "x" + std::to_string(desk.frameSize.height);
    for (std::size_t m = 0; m < modes.size(); ++m)
        scorers[m].print(label, size, modes[m] == bv::TrackerMode::Tracking ? "tracker" : "naive");
    std::fflush(stdout);
}

}  // namespace

bool runPrintedSequences(const std::string& streamingAssets, const std::vector<std::string>& only) {
    std::vector<tracking::NamedHardSequence> chosen;
    for (const tracking::NamedHardSequence& entry : tracking::hardSequences())
        if (only.empty() || std::find(only.begin(), only.end(), entry.name) != only.end())
            chosen.push_back(entry);
    // When no name matches, the run succeeds without loading content or building the database.
    // This lets a caller pass names that belong to other benchmarks.
    if (chosen.empty()) return true;
    auto content = tracking::loadContentTargets(streamingAssets);
    if (!content) {
        std::fprintf(stderr, "cannot load the printed cards: %s\n", content.error().message.c_str());
        return false;
    }
    auto built = bv::TargetDatabase::build(content.value().printed());
    if (!built) {
        std::fprintf(stderr, "cannot build the printed database: %s\n", built.error().message.c_str());
        return false;
    }
    const auto database = std::make_shared<const bv::TargetDatabase>(std::move(built).value());
    std::printf(
        "printed cards: %zu targets; error to the nearest copy, fully visible frames; within5 counts "
        "frames without corners as misses\n",
        database->size());
    for (const tracking::NamedHardSequence& entry : chosen) {
        auto desk = tracking::makeHardSequence(entry.sequence, content.value());
        if (!desk) {
            std::fprintf(stderr, "%s: %s\n", entry.name.c_str(), desk.error().message.c_str());
            return false;
        }
        // Results are printed and flushed sequence by sequence, so those already finished remain
        // if a later desk cannot be made.
        runOne(database, desk.value(), entry.name);
    }
    return true;
}

}  // namespace brindle::bench
