// Accuracy and cost of the tracker against its naive mode on fixed virtual-desk sequences.
//
// Prints one line per sequence and mode: median and 95th-percentile corner error, share of fully
// visible frames within 5 px, worst frames from full visibility to found, false founds,
// milliseconds per frame (median and 95th percentile) on one thread, and the mean milliseconds of
// aligning one tracked target. Then the same for the content's printed cards in hard conditions
// (printed_sequences.hpp), from the build's StreamingAssets. Optional arguments name the sequences
// to run (see `brindle-vision replay --list` and desk_hard_sequences.hpp); `--hd` adds the 1280x720
// runs of the procedural deck. `--printed [ASSETS]` runs the content's own cards and pages instead:
// the small-card, four-card and distractor sequences (see desk_small_cards.hpp) on the database of
// the built StreamingAssets (the build folder's by default). `--repeat N` runs each sequence N
// times over the same frames and keeps each frame's least time (for a machine shared with other
// work). `--coloured [ASSETS]` runs every colouring page crayoned in (drawn from the content's
// sources) on the colouring journey and counts, per page, the frames it is found and the frames
// another target is shown (coloured_journeys.hpp); optional arguments then name pages by file
// stem. `--startup [ASSETS]` times getting the content's database at start: reading the file the
// content build wrote, and describing the pictures again.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "base/command_line/command_line.hpp"
#include "coloured_journeys.hpp"
#include "desktop/bindings/tracking/content_database.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "desktop/bindings/tracking/desk_small_cards.hpp"
#include "printed_sequences.hpp"
#include "vision/target_database.hpp"
#include "vision/testing/desk_scenarios.hpp"
#include "vision/testing/procedural_targets.hpp"
#include "vision/testing/sequence_evaluation.hpp"
#include "vision/tracker.hpp"
#include "vision/virtual_desk.hpp"

namespace bv = brindle::vision;
namespace bt = brindle::vision::testing;
namespace btr = brindle::tracking;

namespace {

void printLine(const bt::SequenceReport& report, const std::string& label, const std::string& sizeLabel,
               bv::TrackerMode mode) {
    double firstShare = 0.0;
    for (const bt::TargetReport& t : report.targets)
        if (t.widthShareAtFirstFound) firstShare = std::max(firstShare, *t.widthShareAtFirstFound);
    std::printf(
        "%-26s %-8s %-8s err med %6.2f p95 %7.2f px  within5 %6.1f %%  to-found %3d  false %2d  "
        "first-found width %5.1f %%  ms med %6.2f p95 %6.2f  per target %5.2f\n",
        label.c_str(), sizeLabel.c_str(), mode == bv::TrackerMode::Tracking ? "tracker" : "naive",
        report.medianCornerError(), report.percentileCornerError(95.0),
        100.0 * report.withinFivePixelsShare(), report.worstFramesToFound(), report.falseFoundCount(),
        100.0 * firstShare, report.medianMilliseconds(), report.percentileMilliseconds(95.0),
        report.trackingMillisecondsPerTarget());
}

// Frames made once and played again, for the timing passes of `--repeat`.
class Recording final : public bv::CameraSource {
  public:
    Recording(const std::vector<bv::CameraFrame>& frames, cv::Size size, bv::CameraIntrinsics intrinsics)
        : frames_(frames), size_(size), intrinsics_(intrinsics) {}

    brindle::Status<> open() override { return {}; }
    cv::Size frameSize() const override { return size_; }
    bv::CameraIntrinsics intrinsics() const override { return intrinsics_; }
    bool nextFrame(bv::CameraFrame& frame) override {
        if (next_ >= frames_.size()) return false;
        frame = frames_[next_++];
        return true;
    }
    std::string description() const override { return "recorded frames"; }

  private:
    const std::vector<bv::CameraFrame>& frames_;
    cv::Size size_;
    bv::CameraIntrinsics intrinsics_;
    std::size_t next_ = 0;
};

// Both modes see the same frames, each made once: making frames is most of the benchmark's time.
// With `repeat` over 1 the frames are kept and every tracker runs over them `repeat` times from a
// reset; a frame's time is the least of its runs, which keeps out what other work on a shared
// machine adds.
void runOne(const std::shared_ptr<const bv::TargetDatabase>& database, bv::VirtualDeskConfig desk,
            const std::string& label, const std::string& sizeLabel, int repeat) {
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
    if (repeat <= 1) {
        const std::vector<bt::SequenceReport> reports = bt::evaluateSequence(source, running);
        for (std::size_t m = 0; m < modes.size(); ++m) printLine(reports[m], label, sizeLabel, modes[m]);
        std::fflush(stdout);
        return;
    }
    std::vector<bv::CameraFrame> frames;
    for (bv::CameraFrame frame; source.nextFrame(frame);) {
        frames.push_back(frame);
        frames.back().rgb = frame.rgb.clone();  // the source may draw the next frame into the same pixels
    }
    Recording first(frames, source.frameSize(), source.intrinsics());
    std::vector<bt::SequenceReport> reports = bt::evaluateSequence(first, running);
    for (int pass = 1; pass < repeat; ++pass)
        for (std::size_t m = 0; m < modes.size(); ++m) {
            running[m]->reset();
            for (std::size_t i = 0; i < frames.size(); ++i) {
                running[m]->process(frames[i].rgb, frames[i].timestampSeconds);
                double& least = reports[m].frameMilliseconds[i];
                least = std::min(least, running[m]->lastTimings().totalMs);
            }
        }
    for (std::size_t m = 0; m < modes.size(); ++m) printLine(reports[m], label, sizeLabel, modes[m]);
    std::fflush(stdout);
}

std::shared_ptr<const bv::TargetDatabase> share(brindle::Result<bv::TargetDatabase> built) {
    if (!built) {
        std::fprintf(stderr, "cannot build the target database: %s\n", built.error().message.c_str());
        return nullptr;
    }
    auto database = std::make_shared<const bv::TargetDatabase>(std::move(built).value());
    std::printf("database: %zu targets; corner error = mean of the four corners, fully visible frames only\n",
                database->size());
    return database;
}

bool wanted(const std::vector<std::string>& only, const std::string& name) {
    return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
}

int runPrinted(const std::string& assets, const std::vector<std::string>& only, int repeat) {
    auto content = btr::loadContentTargets(assets);
    if (!content) {
        std::fprintf(stderr, "cannot read the content: %s\n", content.error().message.c_str());
        return 1;
    }
    bv::TargetDatabaseConfig config;
    config.rejectPoorTargets = false;  // as the application builds it
    const auto database = share(bv::TargetDatabase::build(content.value().printed(), config));
    if (!database) return 1;
    auto desks = btr::smallCardDesks(content.value(), {640, 480});
    if (!desks) {
        std::fprintf(stderr, "%s\n", desks.error().message.c_str());
        return 1;
    }
    for (btr::NamedDesk& entry : desks.value())
        if (wanted(only, entry.name)) runOne(database, std::move(entry.desk), entry.name, "640x480", repeat);
    return 0;
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int runStartup(const std::string& assets) {
    std::vector<double> reads;
    std::size_t targets = 0;
    bool rebuilt = false;
    for (int run = 0; run < 7; ++run)
        reads.push_back(secondsOf([&] {
            auto loaded = btr::loadContentDatabase(assets);
            if (!loaded) return;
            targets = loaded.value().database->size();
            rebuilt = rebuilt || loaded.value().rebuilt;
        }));
    const double build = secondsOf([&] {
        auto content = btr::loadContentTargets(assets);
        if (content) (void)btr::buildContentDatabase(content.value());
    });
    std::error_code ec;
    const double megabytes =
        static_cast<double>(std::filesystem::file_size(btr::targetDatabasePath(assets), ec)) / 1e6;
    std::printf(
        "database file: %zu targets, %.1f MB%s; read and checked in %.1f ms (median of 7, the first %.1f "
        "ms)\n",
        targets, megabytes, rebuilt ? " (was rebuilt)" : "", 1e3 * bt::percentile(reads, 50.0),
        1e3 * reads[0]);
    std::printf("described from the pictures instead: %.2f s\n", build);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);
    bool hd = false;
    std::optional<std::string> printed;
    std::optional<std::string> startup;
    std::optional<std::string> coloured;
    int repeat = 1;
    // A folder after --printed, --coloured or --startup is its StreamingAssets; anything else is a sequence.
    const auto isFolder = [](const std::string& next) {
        return !next.starts_with("-") && std::filesystem::is_directory(next);
    };
    const auto assetsOr = [](std::optional<std::string>& target) -> brindle::cli::ValueReader {
        return [&target](const std::string& v) -> brindle::Status<> {
            target = v.empty() ? std::string(BRINDLE_BENCH_STREAMING_ASSETS) : v;
            return {};
        };
    };
    const brindle::cli::CommandLine line{
        .program = "brindle_vision_bench",
        .usage = {"[--hd] [--repeat N] [SEQUENCE ...]", "--printed [ASSETS] [--repeat N] [SEQUENCE ...]",
                  "--coloured [ASSETS] [PAGE ...]", "--startup [ASSETS]"},
        .about =
            "Accuracy and cost of the tracker against its naive mode on fixed virtual-desk sequences\n"
            "(the SEQUENCEs named, or all), then the content's printed cards in hard conditions.",
        .options =
            {
                brindle::cli::flag("--hd", "add the 1280x720 runs of the procedural deck", hd),
                brindle::cli::optionalValue(
                    "--printed", "ASSETS",
                    "run the content's own cards and pages instead, on the database of\n"
                    "ASSETS (default: the build's StreamingAssets)",
                    isFolder, assetsOr(printed)),
                brindle::cli::value("--repeat", "N",
                                    "run each sequence N times, keep each frame's least time",
                                    brindle::cli::integerIn(1, 20, repeat)),
                brindle::cli::optionalValue(
                    "--coloured", "ASSETS",
                    "play every colouring page crayoned in (or the PAGEs named by file stem)\n"
                    "on the colouring journey, on the database of ASSETS",
                    isFolder, assetsOr(coloured)),
                brindle::cli::optionalValue("--startup", "ASSETS",
                                            "time getting the content's database at start: reading the file\n"
                                            "the content build wrote, and describing the pictures again",
                                            isFolder, assetsOr(startup)),
            },
    };
    const brindle::cli::Parsed parsed =
        brindle::cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    const std::vector<std::string>& only = parsed.operands;
    if (startup) return runStartup(*startup);
    if (coloured)
        return brindle::bench::runColouredJourneys(*coloured, BRINDLE_BENCH_CONTENT_SOURCE, only) ? 0 : 1;
    if (printed) return runPrinted(*printed, only, repeat);
    const auto database = share(bv::TargetDatabase::build(bt::proceduralDeck()));
    if (!database) return 1;
    for (const bt::NamedScenario& entry : bt::allScenarios()) {
        if (!wanted(only, entry.name)) continue;
        // The empty desk is two minutes long: too many frames to keep for repeated runs.
        const int passes = entry.scenario == bt::Scenario::EmptyDesk ? 1 : repeat;
        runOne(database, bt::makeScenario(entry.scenario, {640, 480}), entry.name, "640x480", passes);
        if (hd && entry.scenario != bt::Scenario::EmptyDesk)
            runOne(database, bt::makeScenario(entry.scenario, {1280, 720}), entry.name, "1280x720", passes);
    }
    return brindle::bench::runPrintedSequences(BRINDLE_BENCH_STREAMING_ASSETS, only) ? 0 : 1;
}
