// Registration of what the AR view draws, on the virtual desk with its true poses: the printed
// cards of the content (the build's StreamingAssets) and the procedural deck.
//
// Each camera frame goes through the tracker and the drawing rule the tracking session applies;
// a target drawn in a frame is drawn at the tracker's pose for that frame, over that frame's
// picture. Projected with that pose and with the true one, three points of each drawn card are
// compared: the character's foot point (the card's centre), the top of a character the card's
// height tall standing there, and the card's corners (their mean). Per sequence:
//   foot / head / corners   median and 95th percentile of those errors, px, over drawn frames
//                           while the card is fully in view
//   to-hidden               worst frames from the card leaving the view (nothing of it seen) to
//                           hidden, over every such exit (0: hidden in that very frame)
//   to-shown                worst frames from the card coming fully into view to drawn (-1: an
//                           entry left full view again before it was shown; how many, beside it);
//                           beside it too, the worst counted from the first frame after that in which
//                           the card also lies still (a card sliding in is smeared past recognition)
//   false                   shows that start while nothing of the card is in view (nor at either end
//                           of the frame's exposure) or while it is not on the desk
//   drops                   shows that end while the card is still fully in view (a character that
//                           flickers off its card)
//   lag                     the frame offset k (-1..3) whose true corners (of frame t - k) lie
//                           closest to the drawn ones over drawn frames in which the card moves
//                           over a pixel: the latency the drawing adds; its median corner error,
//                           the one at k = 0 and the number of such frames beside it
//
//   brindle_ar_view_bench [--main] [--entries] [--sd | --hd] [--smoothing MIN_CUTOFF_HZ,BETA] [SEQUENCE ...]
// --main draws as main did: every tracked target with a pose, predicted or not; --entries adds a
// line for every entry shown later than 3 frames, every frame drawn more than 5 px off (with the
// card's size, place and viewing angle), every false show and every drop; --sd and --hd run
// only 640x480 or only 1280x720. The tracker runs as the tracking session runs it; --smoothing sets
// its corner filter (one_euro_filter.hpp) instead, to choose the filter by what this measures.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "base/command_line/command_line.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "desktop/bindings/tracking/desk_sequences.hpp"
#include "desktop/bindings/tracking/drawing_rule.hpp"
#include "desktop/bindings/tracking/frame_feed.hpp"
#include "vision/target_database.hpp"
#include "vision/testing/desk_scenarios.hpp"
#include "vision/testing/procedural_targets.hpp"
#include "vision/testing/sequence_evaluation.hpp"
#include "vision/tracker.hpp"
#include "vision/virtual_desk.hpp"

namespace bv = brindle::vision;
namespace bt = brindle::vision::testing;
namespace tr = brindle::tracking;

namespace {

constexpr int kMinLag = -1;
constexpr int kMaxLag = 3;
// A card whose corners move at most this much from one frame to the next lies still: smeared by
// at most about half of it, as sharp as a resting card on a hand-held camera.
constexpr double kStillPixels = 4.0;

struct Points {
    cv::Point2d foot, head;
    std::array<cv::Point2d, 4> corners;
};

Points project(const bv::CameraIntrinsics& k, const bv::Pose& pose, const bv::PrintedTarget& target) {
    const double height = target.heightMetres();
    Points p;
    p.foot = bv::projectPoint(k, pose.apply({0.0, 0.0, 0.0}));
    p.head = bv::projectPoint(k, pose.apply({0.0, 0.0, -height}));  // out of the paper
    const auto corners = bv::targetObjectCorners(target.widthMetres, height);
    for (std::size_t i = 0; i < 4; ++i) p.corners[i] = bv::projectPoint(k, pose.apply(corners[i]));
    return p;
}

double cornerError(const Points& a, const Points& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < 4; ++i) sum += cv::norm(a.corners[i] - b.corners[i]);
    return sum / 4.0;
}

// The angle (degrees) between the card's normal and the line of sight to its centre.
double viewingAngle(const bv::Pose& pose) {
    const cv::Vec3d normal = pose.rotation * cv::Vec3d(0.0, 0.0, 1.0);
    const cv::Vec3d sight = pose.translation;
    return std::acos(std::abs(normal.dot(sight)) / cv::norm(sight)) * 180.0 / CV_PI;
}

// How a card lies in a frame: its size in pixels, where, and its viewing angle.
std::string describe(const bv::TargetTruth& truth) {
    const bv::Corners& c = truth.corners;
    const double width = 0.5 * (cv::norm(c[1] - c[0]) + cv::norm(c[2] - c[3]));
    const double height = 0.5 * (cv::norm(c[3] - c[0]) + cv::norm(c[2] - c[1]));
    const cv::Point2f centre = 0.25f * (c[0] + c[1] + c[2] + c[3]);
    char text[96];
    std::snprintf(text, sizeof text, "%.0f x %.0f px at (%.0f, %.0f), %.0f deg", width, height, centre.x,
                  centre.y, viewingAngle(truth.pose));
    return text;
}

// One line for an entry shown later than the goal allows: when, which, and how the card lay.
void printEntry(const std::string& label, const std::string& name, int index, int frames,
                const bv::TargetTruth& truth) {
    std::printf("  %s: %s fully in view at frame %d, shown after %d frames (%s); %s\n", label.c_str(),
                name.c_str(), index, frames, frames < 0 ? "never" : "late", describe(truth).c_str());
}

double median(std::vector<double> v) {
    return v.empty() ? NAN : bt::percentile(std::move(v), 50.0);
}
double p95(std::vector<double> v) {
    return v.empty() ? NAN : bt::percentile(std::move(v), 95.0);
}

struct TargetProgress {
    tr::DrawingRule rule;
    bool wasDrawn = false;
    bool wasInView = false;
    bool wasFully = false;
    std::optional<int> leftAt;                 // frame the card left the view, while still drawn
    std::optional<int> fullyAt;                // frame the card came fully into view, while not drawn
    std::optional<bv::TargetTruth> enteredAs;  // its truth in that frame
    std::optional<int> stillAt;                // after that, the first frame it lay still in view
};

struct Totals {
    std::vector<double> foot, head, corners;
    std::array<std::vector<double>, kMaxLag - kMinLag + 1> lagged;
    int worstToHidden = 0;
    int worstToShown = 0;
    int worstToShownStill = 0;
    int falseShows = 0;
    int drops = 0;
    int neverShown = 0;       // entries that left full view again before being shown
    int neverShownStill = 0;  // of those, the ones that had lain still
    int exits = 0;
    int entries = 0;
};

// Whether any of the target is in view at the start or the end of the frame's exposure: the
// picture blends the whole exposure, so a card the truth at its middle calls hidden may show.
bool seenDuringExposure(const bv::VirtualDesk& desk, double time, const std::string& name) {
    const double half = 0.5 * desk.config().sensor.exposureSeconds;
    for (const double t : {time - half, time + half})
        for (const bv::TargetTruth& truth : desk.truthAt(t))
            if (truth.name == name && truth.visibility != bv::Visibility::NotVisible) return true;
    return false;
}

// The whole deck's database, as the application builds it.
std::shared_ptr<const bv::TargetDatabase> databaseOf(const std::vector<bv::PrintedTarget>& deck) {
    bv::TargetDatabaseConfig config;
    config.rejectPoorTargets = false;
    auto built = bv::TargetDatabase::build(deck, config);
    if (!built) {
        std::fprintf(stderr, "target database: %s\n", built.error().message.c_str());
        return nullptr;
    }
    return std::make_shared<const bv::TargetDatabase>(std::move(built).value());
}

struct Options {
    bool mainDrawing = false;
    bool entries = false;
    bv::TrackerConfig tracker = tr::sessionTrackerConfig();
};

void runSequence(const std::string& label, const std::string& deck,
                 const std::shared_ptr<const bv::TargetDatabase>& database,
                 const bv::VirtualDeskConfig& config, const Options& options) {
    bv::VirtualDesk desk(config);
    if (!desk.open()) return;
    bv::Tracker tracker(database, desk.intrinsics(), options.tracker);
    const bv::CameraIntrinsics k = desk.intrinsics();

    std::map<std::string, const bv::PrintedTarget*> printed;
    for (const bv::PrintedTarget& t : config.targets) printed[t.name] = &t;
    std::vector<TargetProgress> progress(database->size());
    std::map<std::string, std::vector<bv::TargetTruth>> history;  // the last frames' truth, newest last
    Totals totals;
    bv::CameraFrame frame;
    for (int index = 0; desk.nextFrame(frame); ++index) {
        const std::vector<bv::TargetState>& states = tracker.process(frame.rgb, frame.timestampSeconds);
        for (std::size_t i = 0; i < states.size(); ++i) {
            const bv::TargetState& state = states[i];
            const tr::Sighting sighting = !state.tracked || !state.hasPose ? tr::Sighting::Lost
                                          : state.seenThisFrame            ? tr::Sighting::Seen
                                                                           : tr::Sighting::Predicted;
            TargetProgress& p = progress[i];
            const bool ruled = p.rule.next(sighting);
            const bool drawn = options.mainDrawing ? state.tracked && state.hasPose : ruled;
            const auto truth = std::find_if(frame.truth.begin(), frame.truth.end(),
                                            [&](const bv::TargetTruth& t) { return t.name == state.name; });
            const bool onDesk = truth != frame.truth.end();
            const bool inView = onDesk && truth->visibility != bv::Visibility::NotVisible;
            const bool fully = onDesk && truth->visibility == bv::Visibility::FullyVisible;
            const std::vector<bv::TargetTruth>& before = history[state.name];
            const bool still = fully && !before.empty() &&
                               bv::maxCornerDistance(truth->corners, before.back().corners) <= kStillPixels;

            if (drawn && !p.wasDrawn && !inView &&
                !seenDuringExposure(desk, frame.timestampSeconds, state.name)) {
                ++totals.falseShows;
                if (options.entries)
                    std::printf("  %s: %s shown at frame %d while %s\n", label.c_str(), state.name.c_str(),
                                index, onDesk ? "out of view" : "not on the desk");
            }
            if (p.wasDrawn && !drawn && fully) {
                ++totals.drops;
                if (options.entries)
                    std::printf("  %s: %s hidden at frame %d while fully in view (%s)\n", label.c_str(),
                                state.name.c_str(), index, describe(*truth).c_str());
            }
            if (p.wasInView && !inView && p.wasDrawn) p.leftAt = index;
            if (p.wasInView && !inView) ++totals.exits;
            if (p.leftAt && !drawn) {
                totals.worstToHidden = std::max(totals.worstToHidden, index - *p.leftAt);
                p.leftAt.reset();
            }
            if (fully && !p.wasFully) {
                ++totals.entries;
                if (!drawn) p.fullyAt = index, p.enteredAs = *truth;
            }
            if (p.fullyAt && still && !p.stillAt) p.stillAt = index;
            if (p.fullyAt && drawn) {
                totals.worstToShown = std::max(totals.worstToShown, index - *p.fullyAt);
                if (p.stillAt)
                    totals.worstToShownStill = std::max(totals.worstToShownStill, index - *p.stillAt);
                if (options.entries && index - *p.fullyAt > 3)
                    printEntry(label, state.name, *p.fullyAt, index - *p.fullyAt, *p.enteredAs);
                p.fullyAt.reset();
                p.stillAt.reset();
            } else if (p.fullyAt && !fully) {
                ++totals.neverShown;  // left full view without ever being shown
                if (p.stillAt) ++totals.neverShownStill;
                if (options.entries) printEntry(label, state.name, *p.fullyAt, -1, *p.enteredAs);
                p.fullyAt.reset();
                p.stillAt.reset();
            }

            if (onDesk) {
                std::vector<bv::TargetTruth>& past = history[state.name];
                past.push_back(*truth);
                if (past.size() > static_cast<std::size_t>(kMaxLag + 1)) past.erase(past.begin());
            }
            if (drawn && fully && printed.contains(state.name)) {
                const bv::PrintedTarget& target = *printed.at(state.name);
                const Points shown = project(k, state.pose, target);
                const Points real = project(k, truth->pose, target);
                totals.foot.push_back(cv::norm(shown.foot - real.foot));
                totals.head.push_back(cv::norm(shown.head - real.head));
                totals.corners.push_back(cornerError(shown, real));
                if (options.entries && totals.corners.back() > 5.0)
                    std::printf("  %s: %s at frame %d drawn %.1f px off (%s); %s\n", label.c_str(),
                                state.name.c_str(), index, totals.corners.back(),
                                bv::targetStatusName(state.status), describe(*truth).c_str());
                // Lags: the truth of frame t - lag (lag -1: the next frame's, from the desk).
                const std::vector<bv::TargetTruth>& past = history[state.name];
                const double moved = past.size() >= 2 ? bv::maxCornerDistance(past[past.size() - 1].corners,
                                                                              past[past.size() - 2].corners)
                                                      : 0.0;
                if (moved > 1.0 && past.size() == static_cast<std::size_t>(kMaxLag + 1)) {
                    for (int lag = kMinLag; lag <= kMaxLag; ++lag) {
                        bv::Pose then;
                        if (lag < 0) {
                            const auto ahead =
                                desk.truthAt(frame.timestampSeconds + 1.0 / config.framesPerSecond);
                            const auto next =
                                std::find_if(ahead.begin(), ahead.end(),
                                             [&](const bv::TargetTruth& t) { return t.name == state.name; });
                            then = next->pose;
                        } else {
                            then = past[past.size() - 1 - static_cast<std::size_t>(lag)].pose;
                        }
                        totals.lagged[static_cast<std::size_t>(lag - kMinLag)].push_back(
                            cornerError(shown, project(k, then, target)));
                    }
                }
            }
            p.wasDrawn = drawn;
            p.wasInView = inView;
            p.wasFully = fully;
        }
    }
    int bestLag = 0;
    double bestError = INFINITY;
    for (int lag = kMinLag; lag <= kMaxLag; ++lag) {
        const double e = median(totals.lagged[static_cast<std::size_t>(lag - kMinLag)]);
        if (e < bestError) bestError = e, bestLag = lag;
    }
    const std::vector<double>& inSync = totals.lagged[static_cast<std::size_t>(-kMinLag)];
    std::printf(
        "%-20s %-10s %4dx%-4d foot %5.2f %6.2f  head %5.2f %6.2f  corners %5.2f %6.2f px  "
        "to-hidden %2d (%d exits)  to-shown %2d (%d entries, %d never; %2d once still)  false %d  drops %d  "
        "lag %+d (%.2f px, at 0 %.2f px, %zu frames)\n",
        label.c_str(), deck.c_str(), config.frameSize.width, config.frameSize.height, median(totals.foot),
        p95(totals.foot), median(totals.head), p95(totals.head), median(totals.corners), p95(totals.corners),
        totals.worstToHidden, totals.exits, totals.neverShown > 0 ? -1 : totals.worstToShown, totals.entries,
        totals.neverShown, totals.neverShownStill > 0 ? -1 : totals.worstToShownStill, totals.falseShows,
        totals.drops, bestLag, bestError, median(inSync), inSync.size());
    std::fflush(stdout);
}

// A fixed vision scenario with the content's cards laid where its procedural cards lie.
bv::VirtualDeskConfig withPrintedCards(bv::VirtualDeskConfig config, const tr::ContentTargets& content) {
    for (std::size_t i = 0; i < config.targets.size() && i < content.cards.size(); ++i) {
        const bool card = config.targets[i].name.rfind("Card_", 0) == 0;
        if (card) config.targets[i] = content.cards[i];
    }
    return config;
}

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);
    Options options;
    bool sd = true, hd = true;
    const brindle::cli::CommandLine line{
        .program = "brindle_ar_view_bench",
        .usage = {"[--main] [--entries] [--sd | --hd] [--smoothing MIN_CUTOFF_HZ,BETA] [SEQUENCE ...]"},
        .about =
            "Registration of what the AR view draws on the virtual desk, against the true poses;\n"
            "the SEQUENCEs named, or all of them.",
        .options =
            {
                brindle::cli::flag("--main", "draw as main did: every tracked target with a pose",
                                   options.mainDrawing),
                brindle::cli::flag("--entries", "a line for every late entry, far-off frame and false show",
                                   options.entries),
                brindle::cli::flag("--sd", "run only the 640x480 sequences",
                                   [&hd]() -> brindle::Status<> {
                                       hd = false;
                                       return {};
                                   }),
                brindle::cli::flag("--hd", "run only the 1280x720 sequences",
                                   [&sd]() -> brindle::Status<> {
                                       sd = false;
                                       return {};
                                   }),
                brindle::cli::value("--smoothing", "MIN_CUTOFF_HZ,BETA",
                                    "the tracker's corner filter instead of its own",
                                    [&options](const std::string& v) -> brindle::Status<> {
                                        bv::OneEuroConfig& smoothing = options.tracker.smoothing;
                                        char trailing = 0;
                                        if (std::sscanf(v.c_str(), "%lf,%lf%c", &smoothing.minCutoffHz,
                                                        &smoothing.speedCoefficient, &trailing) != 2)
                                            return brindle::Error{"takes MIN_CUTOFF_HZ,BETA (two numbers)"};
                                        return {};
                                    }),
            },
    };
    const brindle::cli::Parsed parsed =
        brindle::cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    if (!sd && !hd) return brindle::cli::usageError(line, "--sd and --hd exclude each other", std::cerr);
    const std::vector<std::string>& only = parsed.operands;
    auto content = tr::loadContentTargets(BRINDLE_STREAMING_ASSETS_DIR);
    if (!content) {
        std::fprintf(stderr, "content: %s\n", content.error().message.c_str());
        return 1;
    }
    const auto wanted = [&only](const std::string& name) {
        return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
    };
    std::printf("drawing: %s; corner smoothing: min cut-off %.2f Hz, beta %.3f\n",
                options.mainDrawing ? "as main (every tracked target with a pose)"
                                    : "the drawing rule (at most 3 predicted frames)",
                options.tracker.smoothing.minCutoffHz, options.tracker.smoothing.speedCoefficient);
    std::vector<cv::Size> sizes;
    if (sd) sizes.emplace_back(640, 480);
    if (hd) sizes.emplace_back(1280, 720);
    const std::vector<std::pair<const char*, tr::DeskSequence>> desks{
        {"tour", tr::DeskSequence::Tour},          {"held-card", tr::DeskSequence::HeldCard},
        {"held-hand", tr::DeskSequence::HeldHand}, {"card", tr::DeskSequence::Card},
        {"hand", tr::DeskSequence::Hand},          {"top-tour", tr::DeskSequence::TopTour}};
    const std::vector<std::pair<const char*, bt::Scenario>> scenarios{
        {"slow-pan", bt::Scenario::SlowPan},
        {"fast-motion", bt::Scenario::FastMotion},
        {"four-cards-occluded", bt::Scenario::FourCardsOccluded}};
    const auto printedDatabase = databaseOf(content.value().printed());
    const auto proceduralDatabase = databaseOf(bt::proceduralDeck());
    if (!printedDatabase || !proceduralDatabase) return 1;
    for (const cv::Size size : sizes) {
        for (const auto& [name, sequence] : desks) {
            if (!wanted(name)) continue;
            auto desk = tr::makeDeskSequence(sequence, content.value(), size);
            if (desk) runSequence(name, "printed", printedDatabase, desk.value(), options);
        }
        for (const auto& [name, scenario] : scenarios) {
            if (!wanted(name)) continue;
            runSequence(name, "printed", printedDatabase,
                        withPrintedCards(bt::makeScenario(scenario, size), content.value()), options);
            runSequence(name, "procedural", proceduralDatabase, bt::makeScenario(scenario, size), options);
        }
    }
    return 0;
}
