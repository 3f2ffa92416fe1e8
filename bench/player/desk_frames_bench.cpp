// What the virtual desk costs, and whether a change to it draws the same frames: renders the
// frames of the content's desk sequences at 640x480, printing the CPU time per frame (of all
// threads: on a shared machine it is steadier than the wall clock); with --write it keeps every
// frame as a PNG, and with --compare it reads the PNGs an earlier run kept and prints, per
// sequence, the mean absolute difference and the largest difference of each channel.
//
//   brindle_desk_frames_bench [--frames N] [--write DIR | --compare DIR] [SEQUENCE ...]
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "base/command_line/command_line.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "desktop/bindings/tracking/desk_sequences.hpp"

namespace tr = brindle::tracking;
namespace fs = std::filesystem;

namespace {

// Holds running totals for one sequence. The sums stay undivided until main divides them by the
// pixel count, so the mean weighs every pixel of every frame equally, while the maxima cover the
// whole sequence.
struct Difference {
    std::array<double, 3> sum{};
    std::array<int, 3> max{};
    double pixels = 0.0;

    void add(const cv::Mat& a, const cv::Mat& b) {
        cv::Mat diff;
        // Taking the absolute value per pixel keeps opposite changes from cancelling: 10 against
        // 13 and 13 against 10 both add 3 to the sum.
        cv::absdiff(a, b, diff);
        const cv::Scalar total = cv::sum(diff);
        std::vector<cv::Mat> channels;
        cv::split(diff, channels);
        for (int c = 0; c < 3; ++c) {
            sum[static_cast<std::size_t>(c)] += total[c];
            double most = 0.0;
            // minMaxLoc takes single-channel images only, which is why the difference is split
            // first; the sum above can read all three channels from one cv::Scalar.
            cv::minMaxLoc(channels[static_cast<std::size_t>(c)], nullptr, &most);
            max[static_cast<std::size_t>(c)] =
                std::max(max[static_cast<std::size_t>(c)], static_cast<int>(most));
        }
        // total() counts pixels, not channel values, so the same divisor serves each of the three
        // channels.
        pixels += static_cast<double>(a.total());
    }
};

// Returns the image in the channel order of the rendered frames, since imread delivers BGR. A file
// that cannot be read gives an empty matrix, which the caller recognises by its size.
cv::Mat readRgb(const fs::path& path) {
    cv::Mat bgr = cv::imread(path.string(), cv::IMREAD_COLOR);
    if (bgr.empty()) return bgr;
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return rgb;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    std::string writeDir, compareDir;
    const brindle::cli::CommandLine line{
        .program = "brindle_desk_frames_bench",
        .usage = {"[--frames N] [--write DIR | --compare DIR] [SEQUENCE ...]"},
        .about =
            "Time per frame of the virtual desk on the content's sequences (default: tour,\n"
            "held-hand, top-tour, coloured-page), and the frames against an earlier run's.",
        .options =
            {
                brindle::cli::value("--frames", "N", "frames of each sequence (default 300)",
                                    brindle::cli::integerIn(1, 100000, frames)),
                brindle::cli::value("--write", "DIR", "keep the frames as PNGs in DIR",
                                    brindle::cli::into(writeDir)),
                brindle::cli::value("--compare", "DIR", "compare the frames with the PNGs in DIR",
                                    brindle::cli::into(compareDir)),
            },
    };
    const brindle::cli::Parsed parsed =
        brindle::cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    // One run either makes the reference frames or checks against them; asking for both ends here,
    // before any content is loaded.
    if (!writeDir.empty() && !compareDir.empty())
        return brindle::cli::usageError(line, "--write and --compare exclude each other", std::cerr);
    std::vector<std::string> names = parsed.operands;
    if (names.empty()) names = {"tour", "held-hand", "top-tour", "coloured-page"};

    auto content = tr::loadContentTargets(BRINDLE_STREAMING_ASSETS_DIR);
    if (!content) {
        std::fprintf(stderr, "content: %s\n", content.error().message.c_str());
        return 1;
    }
    std::printf("%-14s %8s %10s", "sequence", "frames", "ms/frame");
    if (!compareDir.empty()) std::printf("  %-26s %s", "mean abs diff R,G,B", "max diff R,G,B");
    std::printf("\n");
    for (const std::string& name : names) {
        tr::DeskSequence sequence;
        // An unknown name exits with 2, while failures of content or desk exit with 1. Names are
        // checked as their turn comes, so the sequences listed before a bad one have already been
        // run and printed.
        if (!tr::deskSequenceFromName(name, sequence)) {
            std::fprintf(stderr, "no sequence '%s' (%s)\n", name.c_str(), tr::deskSequenceNames().c_str());
            return 2;
        }
        auto config = tr::makeDeskSequence(sequence, content.value(), {640, 480});
        if (!config) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), config.error().message.c_str());
            return 1;
        }
        brindle::vision::VirtualDesk desk(std::move(config).value());
        if (auto opened = desk.open(); !opened) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), opened.error().message.c_str());
            return 1;
        }
        // A sequence shorter than the requested number is run once to its end, not repeated: with
        // 300 asked and 240 available, 240 frames are rendered and 240 is the divisor of the
        // average.
        const int count = std::min(frames, desk.config().frameCount);
        // An empty path doubles as the sign that nothing is to be written. Each sequence gets its
        // own subfolder, because the file names inside hold only the frame number.
        const fs::path writeTo = writeDir.empty() ? fs::path() : fs::path(writeDir) / name;
        if (!writeTo.empty()) fs::create_directories(writeTo);
        Difference difference;
        double seconds = 0.0;
        for (int i = 0; i < count; ++i) {
            brindle::vision::CameraFrame frame;
            // The two clock readings enclose renderFrame alone, so converting, writing and reading
            // PNGs never count towards the cost.
            const std::clock_t start = std::clock();
            desk.renderFrame(i, frame);
            seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            char file[32];
            // Frame 7 becomes 00007.png. The option allows at most 100000 frames, so the highest
            // index is 99999 and five digits suffice. Writing and comparing share this name, which
            // is how a frame finds its earlier counterpart.
            std::snprintf(file, sizeof file, "%05d.png", i);
            if (!writeTo.empty()) {
                // imwrite expects BGR; readRgb undoes this swap when the frames are read back.
                cv::Mat bgr;
                cv::cvtColor(frame.rgb, bgr, cv::COLOR_RGB2BGR);
                cv::imwrite((writeTo / file).string(), bgr);
            }
            if (!compareDir.empty()) {
                const cv::Mat before = readRgb(fs::path(compareDir) / name / file);
                // An unreadable file has size 0x0, so this one test catches both a missing frame
                // and one of another resolution. It must come before add, as absdiff needs images
                // of equal size.
                if (before.size() != frame.rgb.size()) {
                    std::fprintf(stderr, "%s: no frame %s to compare with\n", name.c_str(), file);
                    return 1;
                }
                difference.add(before, frame.rgb);
            }
        }
        // Seconds become milliseconds per frame: 1.5 s of CPU time over 300 frames prints as 5.00.
        std::printf("%-14s %8d %10.2f", name.c_str(), count, 1000.0 * seconds / count);
        if (!compareDir.empty()) {
            const double n = difference.pixels;
            std::printf("  %.4f,%.4f,%.4f        %d,%d,%d", difference.sum[0] / n, difference.sum[1] / n,
                        difference.sum[2] / n, difference.max[0], difference.max[1], difference.max[2]);
        }
        std::printf("\n");
    }
    return 0;
}
