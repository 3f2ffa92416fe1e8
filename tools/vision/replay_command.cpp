/*
 * Replays a camera sequence through the tracker for the `replay` subcommand and prints how well
 * and how fast targets were found. The options choose a frame source (video, folder or virtual
 * desk) and the targets, which are built into a database that the tracker searches. The source is
 * opened before its intrinsics go to the tracker, and evaluateSequence then runs the two together.
 * The exit code tells whether the run could be done, not how good the tracking was.
 */
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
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

// Holds the defaults and receives the parsed values; an empty video and folder mean the virtual
// desk is used.
struct ReplayOptions {
    std::string scenario = "slow-pan";
    std::string video;
    std::string folder;
    // Each --target's picture with the --width-m after it (0 until that width is read).
    std::vector<std::pair<std::string, double>> targets;
    bool naive = false;
    bool list = false;
    cv::Size size{640, 480};
    // Zero leaves the frame count to the scenario.
    int frames = 0;
};

// The readers below keep references into `o`, so it must outlive the returned table.
cli::CommandLine replayCommandLine(ReplayOptions& o) {
    using cli::value;
    const auto size = [&o](const std::string& v) -> Status<> {
        int w = 0, h = 0;
        char trailing = 0;
        // The extra %c catches trailing text: "640x480" converts two items and passes, "640x480p"
        // converts three and "640" one, and both are refused. The size is stored after the checks,
        // so a refused value leaves the default alone.
        if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &trailing) != 2 || w < 64 || h < 64 || w > 4096 ||
            h > 4096)
            return Error{"takes WIDTHxHEIGHT, 64 to 4096 each"};
        o.size = {w, h};
        return {};
    };
    // Opens a new entry with width 0, which marks it as waiting for its --width-m. A second
    // --target while one is waiting is refused, so `--target a.png --target b.png` fails at b.png.
    const auto target = [&o](const std::string& v) -> Status<> {
        if (!o.targets.empty() && o.targets.back().second == 0)
            return Error{"comes after the --width-m of the --target before it"};
        o.targets.emplace_back(v, 0.0);
        return {};
    };
    // Fills in the entry that the latest --target opened, so a width with no target before it, or
    // a second width for the same target, is refused.
    const auto width = [&o](const std::string& v) -> Status<> {
        if (o.targets.empty() || o.targets.back().second != 0) return Error{"follows a --target IMAGE"};
        // The lower limit of 0.001 keeps an accepted width from being 0, the mark for a missing
        // one.
        return cli::numberIn(0.001, 10.0, o.targets.back().second)(v);
    };
    return {
        .program = "brindle-vision replay",
        .usage =
            {"[--scenario NAME | --video PATH | --folder PATH] [--target IMAGE --width-m W]... [options]"},
        .about =
            "run a sequence through the tracker and print found frames, corner errors and timings;\n"
            "virtual-desk scenarios use the procedural card and page set (--list shows them)",
        .options =
            {
                value("--scenario", "NAME", "a virtual-desk scenario (default slow-pan)",
                      cli::into(o.scenario)),
                value("--video", "PATH", "a recorded video instead", cli::into(o.video)),
                value("--folder", "PATH", "a folder of still pictures instead, in file-name order",
                      cli::into(o.folder)),
                value("--target", "IMAGE", "a target picture to find (a video or folder needs them)", target),
                value("--width-m", "W", "the printed width in metres of the --target before it", width),
                cli::flag("--naive", "detect in every frame, without tracking", o.naive),
                value("--size", "WxH", "the virtual desk's frame size (default 640x480)", size),
                value("--frames", "N", "the virtual desk's frame count (default: the scenario's own)",
                      cli::integerIn(0, 1000000, o.frames)),
                cli::flag("--list", "print the scenarios' names and exit", o.list),
            },
    };
}

}  // namespace

std::string replayHelp() {
    // The defaults merely give the readers something to refer to while the help is made.
    ReplayOptions options;
    return commandSection(replayCommandLine(options));
}

int replayCommand(const std::vector<std::string>& arguments) {
    ReplayOptions options;
    const cli::CommandLine line = replayCommandLine(options);
    const cli::Parsed parsed = cli::parse(line, arguments, std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    // Comes ahead of the checks on operands and targets, so --list works without a complete set of
    // options.
    if (options.list) {
        for (const testing::NamedScenario& entry : testing::allScenarios()) std::puts(entry.name.c_str());
        return 0;
    }
    if (!parsed.operands.empty())
        return cli::usageError(line, "unexpected argument '" + parsed.operands[0] + "'", std::cerr);
    // The readers notice a missing width when another --target follows; the last target has none
    // after it, so it's checked here.
    if (!options.targets.empty() && options.targets.back().second == 0)
        return cli::usageError(
            line, "--target " + options.targets.back().first + " needs a --width-m after it", std::cerr);
    // A recording has no targets of its own, whereas the virtual desk can fall back on the
    // procedural deck.
    const bool recorded = !options.video.empty() || !options.folder.empty();
    if (recorded && options.targets.empty())
        return cli::usageError(line, "a video or folder needs its targets (--target IMAGE --width-m W)",
                               std::cerr);
    std::vector<PrintedTarget> targets;
    // Stops at the first picture that fails to load, before any source is made.
    for (const auto& [path, width] : options.targets) {
        Result<PrintedTarget> loaded = loadPrintedTarget(path, path, width);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().message.c_str());
            return 1;
        }
        targets.push_back(std::move(loaded).value());
    }
    std::unique_ptr<CameraSource> source;
    // A video takes precedence when a folder is given too, and either one takes precedence over
    // --scenario.
    if (!options.video.empty()) {
        source = std::make_unique<VideoCaptureSource>(VideoCaptureSource::file(options.video));
    } else if (!options.folder.empty()) {
        source = std::make_unique<ImageFolderSource>(options.folder);
    } else {
        testing::Scenario scenario;
        if (!testing::scenarioFromName(options.scenario, scenario))
            return cli::usageError(line, "no scenario '" + options.scenario + "' (--list shows them)",
                                   std::cerr);
        // --size and --frames take effect in this branch alone; a recording ignores them.
        source = std::make_unique<VirtualDesk>(testing::makeScenario(scenario, options.size, options.frames));
        // Targets named on the command line replace the procedural deck; they aren't added to it.
        if (targets.empty()) targets = testing::proceduralDeck();
    }
    // An unopenable source ends the run here, before the work of building the database.
    if (Status<> opened = source->open(); !opened) {
        std::fprintf(stderr, "%s\n", opened.error().message.c_str());
        return 1;
    }
    auto built = TargetDatabase::build(targets);
    if (!built) {
        std::fprintf(stderr, "%s\n", built.error().message.c_str());
        return 1;
    }
    // The database is moved into shared, read-only ownership, the form in which the tracker is
    // given it.
    const auto database = std::make_shared<const TargetDatabase>(std::move(built).value());
    TrackerConfig config;
    config.mode = options.naive ? TrackerMode::Naive : TrackerMode::Tracking;
    Tracker tracker(database, source->intrinsics(), config);
    const testing::SequenceReport report = testing::evaluateSequence(*source, tracker);

    std::printf("%s, %d frames, %s mode\n", source->description().c_str(), report.frames,
                options.naive ? "naive" : "tracking");
    for (const testing::TargetReport& t : report.targets) {
        std::printf("  %-10s found %4d frames", t.name.c_str(), t.trackedFrames);
        // Without a fully visible frame the share below would divide by zero, so such a target
        // gets its found count alone. With 50 fully visible frames and 45 within five pixels, it
        // prints 90.0 %.
        if (t.fullyVisibleFrames > 0)
            std::printf("  fully visible %4d  median error %.2f px  within 5 px %.1f %%  false found %d",
                        t.fullyVisibleFrames, testing::percentile(t.cornerErrors, 50.0),
                        100.0 * t.withinFivePixels / t.fullyVisibleFrames, t.falseFound);
        std::printf("\n");
    }
    std::printf("  ms per frame: median %.2f  95th percentile %.2f  aligning one target %.2f\n",
                report.medianMilliseconds(), report.percentileMilliseconds(95.0),
                report.trackingMillisecondsPerTarget());
    // Reached even when no target was found, so a script has to read the printed figures to judge
    // the tracking.
    return 0;
}

}  // namespace brindle::vision::tool
