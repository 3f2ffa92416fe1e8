#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "commands.hpp"
#include "vision/image_folder_source.hpp"
#include "vision/target_database.hpp"
#include "vision/testing/desk_scenarios.hpp"
#include "vision/testing/procedural_targets.hpp"
#include "vision/testing/sequence_evaluation.hpp"
#include "vision/tracker.hpp"
#include "vision/video_capture_source.hpp"
#include "vision/virtual_desk.hpp"

namespace brindle::vision::tool {
namespace {

struct ReplayOptions {
    std::string scenario = "slow-pan";
    std::string video;
    std::string folder;
    std::vector<PrintedTarget> targets;
    bool naive = false;
    cv::Size size{640, 480};
    int frames = 0;
};

bool parse(const std::vector<std::string>& arguments, ReplayOptions& options) {
    std::string pendingTarget;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--list") {
            for (const testing::NamedScenario& entry : testing::allScenarios()) std::puts(entry.name.c_str());
            std::exit(0);
        } else if (a == "--naive") {
            options.naive = true;
        } else if (a == "--scenario" && hasValue) {
            options.scenario = arguments[++i];
        } else if (a == "--video" && hasValue) {
            options.video = arguments[++i];
        } else if (a == "--folder" && hasValue) {
            options.folder = arguments[++i];
        } else if (a == "--target" && hasValue) {
            pendingTarget = arguments[++i];
        } else if (a == "--width-m" && hasValue && !pendingTarget.empty()) {
            const double width = std::strtod(arguments[++i].c_str(), nullptr);
            Result<PrintedTarget> target = loadPrintedTarget(pendingTarget, pendingTarget, width);
            if (!target) {
                std::fprintf(stderr, "%s\n", target.error().message.c_str());
                return false;
            }
            options.targets.push_back(std::move(target).value());
            pendingTarget.clear();
        } else if (a == "--size" && hasValue) {
            if (std::sscanf(arguments[++i].c_str(), "%dx%d", &options.size.width, &options.size.height) !=
                    2 ||
                options.size.width < 64 || options.size.height < 64 || options.size.width > 4096 ||
                options.size.height > 4096) {
                std::fprintf(stderr, "--size needs WxH between 64 and 4096\n");
                return false;
            }
        } else if (a == "--frames" && hasValue) {
            options.frames = std::max(0, std::atoi(arguments[++i].c_str()));
        } else {
            std::fprintf(stderr, "replay: unknown or incomplete argument '%s'\n", a.c_str());
            return false;
        }
    }
    if (!pendingTarget.empty()) {
        std::fprintf(stderr, "--target %s needs a --width-m after it\n", pendingTarget.c_str());
        return false;
    }
    return true;
}

}  // namespace

int replayCommand(const std::vector<std::string>& arguments) {
    ReplayOptions options;
    if (!parse(arguments, options)) return 2;
    const bool recorded = !options.video.empty() || !options.folder.empty();
    if (recorded && options.targets.empty()) {
        std::fprintf(stderr, "replay of a video or folder needs its targets (--target IMAGE --width-m W)\n");
        return 2;
    }
    std::unique_ptr<CameraSource> source;
    if (!options.video.empty()) {
        source = std::make_unique<VideoCaptureSource>(VideoCaptureSource::file(options.video));
    } else if (!options.folder.empty()) {
        source = std::make_unique<ImageFolderSource>(options.folder);
    } else {
        testing::Scenario scenario;
        if (!testing::scenarioFromName(options.scenario, scenario)) {
            std::fprintf(stderr, "unknown scenario '%s' (see --list)\n", options.scenario.c_str());
            return 2;
        }
        source = std::make_unique<VirtualDesk>(testing::makeScenario(scenario, options.size, options.frames));
        if (options.targets.empty()) options.targets = testing::proceduralDeck();
    }
    if (Status<> opened = source->open(); !opened) {
        std::fprintf(stderr, "%s\n", opened.error().message.c_str());
        return 1;
    }
    auto built = TargetDatabase::build(options.targets);
    if (!built) {
        std::fprintf(stderr, "%s\n", built.error().message.c_str());
        return 1;
    }
    const auto database = std::make_shared<const TargetDatabase>(std::move(built).value());
    TrackerConfig config;
    config.mode = options.naive ? TrackerMode::Naive : TrackerMode::Tracking;
    Tracker tracker(database, source->intrinsics(), config);
    const testing::SequenceReport report = testing::evaluateSequence(*source, tracker);

    std::printf("%s, %d frames, %s mode\n", source->description().c_str(), report.frames,
                options.naive ? "naive" : "tracking");
    for (const testing::TargetReport& t : report.targets) {
        std::printf("  %-10s found %4d frames", t.name.c_str(), t.trackedFrames);
        if (t.fullyVisibleFrames > 0)
            std::printf("  fully visible %4d  median error %.2f px  within 5 px %.1f %%  false found %d",
                        t.fullyVisibleFrames, testing::percentile(t.cornerErrors, 50.0),
                        100.0 * t.withinFivePixels / t.fullyVisibleFrames, t.falseFound);
        std::printf("\n");
    }
    std::printf("  ms per frame: median %.2f  95th percentile %.2f  aligning one target %.2f\n",
                report.medianMilliseconds(), report.percentileMilliseconds(95.0),
                report.trackingMillisecondsPerTarget());
    return 0;
}

}  // namespace brindle::vision::tool
