/*
 * Rates pictures as image targets for the `rate` subcommand and prints one line for each. A
 * picture that can't be loaded counts as a failure like one with a poor rating, and the exit code
 * sums up the whole list.
 */
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "commands.hpp"
#include "vision/target_database.hpp"
#include "vision/target_rating.hpp"

namespace brindle::vision::tool {
namespace {

// The table holds a reader that stores into `width`, so the variable must outlive the returned
// table and gets its value during parsing.
cli::CommandLine rateCommandLine(double& width) {
    return {
        .program = "brindle-vision rate",
        .usage = {"IMAGE... [--width-m W]"},
        .about = "rate pictures as image targets; exits 1 when one fails",
        .options = {cli::value("--width-m", "W", "the printed width in metres (default 0.063)",
                               cli::numberIn(0.001, 10.0, width))},
    };
}

}  // namespace

std::string rateHelp() {
    // Just gives the table something to refer to; nothing is parsed into it.
    double width = 0;
    return commandSection(rateCommandLine(width));
}

int rateCommand(const std::vector<std::string>& arguments) {
    // This is the default when --width-m is absent, and the option's help text repeats it, so
    // change both together.
    double width = 0.063;
    const cli::CommandLine line = rateCommandLine(width);
    const cli::Parsed parsed = cli::parse(line, arguments, std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    const std::vector<std::string>& images = parsed.operands;
    if (images.empty()) return cli::usageError(line, "give the pictures to rate", std::cerr);
    bool allPass = true;
    for (const std::string& path : images) {
        const Result<PrintedTarget> target = loadPrintedTarget(path, path, width);
        if (!target) {
            std::printf("%s: FAIL (%s)\n", path.c_str(), target.error().message.c_str());
            allPass = false;
            // Goes on to the next picture, so one unreadable file doesn't hide the results of the
            // rest.
            continue;
        }
        const TargetRating rating = rateTargetPicture(target.value().rgb);
        // The aspect is height over width: 600 rows by 400 columns print 1.500, where integer
        // division without the cast would give 1. Widths and heights are turned from metres into
        // centimetres.
        std::printf("%s: %s  stars %d  features %d  coverage %.0f %%  aspect %.3f  %.1f x %.1f cm%s%s\n",
                    path.c_str(), rating.passes ? "PASS" : "FAIL", rating.stars, rating.featureCount,
                    100.0 * rating.coverage,
                    static_cast<double>(target.value().rgb.rows) / target.value().rgb.cols, 100.0 * width,
                    100.0 * target.value().heightMetres(), rating.passes ? "" : "  ", rating.reason.c_str());
        allPass = allPass && rating.passes;
    }
    return allPass ? 0 : 1;
}

}  // namespace brindle::vision::tool
