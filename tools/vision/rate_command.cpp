#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands.hpp"
#include "vision/target_database.hpp"
#include "vision/target_rating.hpp"

namespace brindle::vision::tool {

int rateCommand(const std::vector<std::string>& arguments) {
    std::vector<std::string> images;
    double width = 0.063;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--width-m" && i + 1 < arguments.size()) {
            width = std::strtod(arguments[++i].c_str(), nullptr);
            if (!(width > 0.0 && width < 10.0)) {
                std::fprintf(stderr, "--width-m needs a width in metres between 0 and 10\n");
                return 2;
            }
        } else {
            images.push_back(arguments[i]);
        }
    }
    if (images.empty()) {
        std::fprintf(stderr, "rate: no images given\n");
        return 2;
    }
    bool allPass = true;
    for (const std::string& path : images) {
        const Result<PrintedTarget> target = loadPrintedTarget(path, path, width);
        if (!target) {
            std::printf("%s: FAIL (%s)\n", path.c_str(), target.error().message.c_str());
            allPass = false;
            continue;
        }
        const TargetRating rating = rateTargetPicture(target.value().rgb);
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
