// Accuracy and cost of the tracker against its naive mode on fixed virtual-desk sequences.
//
// Prints one line per sequence and mode: median and 95th-percentile corner error, share of fully
// visible frames within 5 px, worst frames from full visibility to found, false founds,
// milliseconds per frame (median and 95th percentile) on one thread, and the mean milliseconds of
// aligning one tracked target. Then the same for the content's printed cards in hard conditions
// (printed_sequences.hpp), from the build's StreamingAssets. Optional arguments name the sequences
// to run (see `brindle-vision replay --list` and desk_hard_sequences.hpp); `--hd` adds the 1280x720
// runs of the procedural deck.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "printed_sequences.hpp"
#include "vision/target_database.hpp"
#include "vision/testing/desk_scenarios.hpp"
#include "vision/testing/procedural_targets.hpp"
#include "vision/testing/sequence_evaluation.hpp"
#include "vision/tracker.hpp"
#include "vision/virtual_desk.hpp"

namespace bv = brindle::vision;
namespace bt = brindle::vision::testing;

namespace {

void printLine(const bt::SequenceReport& report, const std::string& label, const std::string& sizeLabel,
               bv::TrackerMode mode) {
    double firstShare = 0.0;
    for (const bt::TargetReport& t : report.targets)
        if (t.widthShareAtFirstFound) firstShare = std::max(firstShare, *t.widthShareAtFirstFound);
    std::printf(
        "%-22s %-8s %-8s err med %6.2f p95 %7.2f px  within5 %6.1f %%  to-found %3d  false %2d  "
        "first-found width %5.1f %%  ms med %6.2f p95 %6.2f  per target %5.2f\n",
        label.c_str(), sizeLabel.c_str(), mode == bv::TrackerMode::Tracking ? "tracker" : "naive",
        report.medianCornerError(), report.percentileCornerError(95.0),
        100.0 * report.withinFivePixelsShare(), report.worstFramesToFound(), report.falseFoundCount(),
        100.0 * firstShare, report.medianMilliseconds(), report.percentileMilliseconds(95.0),
        report.trackingMillisecondsPerTarget());
}

// Both modes see the same frames, each made once: making frames is most of the benchmark's time.
void runOne(const std::shared_ptr<const bv::TargetDatabase>& database, bv::VirtualDeskConfig desk,
            const std::string& label, const std::string& sizeLabel) {
    bv::VirtualDesk source(desk);
    if (!source.open()) return;
    const std::vector<bv::TrackerMode> modes{bv::TrackerMode::Tracking, bv::TrackerMode::Naive};
    std::vector<std::unique_ptr<bv::Tracker>> trackers;
    std::vector<bv::Tracker*> running;
    for (bv::TrackerMode mode : modes) {
        bv::TrackerConfig config;
        config.mode = mode;
        trackers.push_back(std::make_unique<bv::Tracker>(database, source.intrinsics(), config));
        running.push_back(trackers.back().get());
    }
    const std::vector<bt::SequenceReport> reports = bt::evaluateSequence(source, running);
    for (std::size_t m = 0; m < modes.size(); ++m) printLine(reports[m], label, sizeLabel, modes[m]);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);
    bool hd = false;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hd") == 0)
            hd = true;
        else
            only.emplace_back(argv[i]);
    }
    auto built = bv::TargetDatabase::build(bt::proceduralDeck());
    if (!built) {
        std::fprintf(stderr, "cannot build the target database: %s\n", built.error().message.c_str());
        return 1;
    }
    const auto database = std::make_shared<const bv::TargetDatabase>(std::move(built).value());
    std::printf("database: %zu targets; corner error = mean of the four corners, fully visible frames only\n",
                database->size());
    for (const bt::NamedScenario& entry : bt::allScenarios()) {
        if (!only.empty() && std::find(only.begin(), only.end(), entry.name) == only.end()) continue;
        runOne(database, bt::makeScenario(entry.scenario, {640, 480}), entry.name, "640x480");
        if (hd && entry.scenario != bt::Scenario::EmptyDesk)
            runOne(database, bt::makeScenario(entry.scenario, {1280, 720}), entry.name, "1280x720");
    }
    return brindle::bench::runPrintedSequences(BRINDLE_BENCH_DATA_PATH "/StreamingAssets", only) ? 0 : 1;
}
