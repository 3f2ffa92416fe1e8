// brindle-content-rate ASSETS_DIR: rates every card and colouring page listed in
// ASSETS_DIR/content.json (the showcase card too) with the tracker's own target rating and fails when one
// would track poorly, so weak prints never reach a child's desk.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "base/command_line/command_line.hpp"
#include "content_gen/json_io.hpp"
#include "vision/opencv_log.hpp"
#include "vision/target_rating.hpp"

int main(int argc, char** argv) {
    using namespace brindle;
    const cli::CommandLine line{
        .program = "brindle-content-rate",
        .usage = {"STREAMING_ASSETS_DIR"},
        .about =
            "Rates every card and colouring page that STREAMING_ASSETS_DIR/content.json lists as an\n"
            "image target; exits 1 when one would track poorly.",
    };
    const cli::Parsed parsed =
        cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    if (parsed.operands.size() != 1)
        return cli::usageError(line, "give one StreamingAssets folder", std::cerr);
    vision::silenceOpenCvLog();
    const std::filesystem::path assets = parsed.operands[0];
    auto index = content::readJsonFile(assets / "content.json");
    if (!index.ok()) {
        std::fprintf(stderr, "brindle-content-rate: %s\n", index.error().message.c_str());
        return 1;
    }
    int failures = 0, rated = 0;
    // The showcase card is rated as a character's card is.
    content::Json entries = index.value().value("characters", content::Json::array());
    if (index.value().contains("showcase")) entries.push_back(index.value()["showcase"]);
    for (const auto& character : entries) {
        for (const char* member : {"card", "page", "coloured_page"}) {
            if (!character.contains(member) || !character[member].is_string()) continue;
            const std::string relative = character[member].get<std::string>();
            cv::Mat picture = cv::imread((assets / relative).string(), cv::IMREAD_COLOR);
            if (picture.empty()) {
                std::fprintf(stderr, "brindle-content-rate: cannot read %s\n", relative.c_str());
                ++failures;
                continue;
            }
            cv::cvtColor(picture, picture, cv::COLOR_BGR2RGB);
            const vision::TargetRating rating = vision::rateTargetPicture(picture);
            ++rated;
            std::printf("%-40s %4d features, coverage %.2f, %d stars%s%s\n", relative.c_str(),
                        rating.featureCount, rating.coverage, rating.stars,
                        rating.passes ? "" : "  FAILS: ", rating.reason.c_str());
            if (!rating.passes) ++failures;
        }
    }
    std::printf("brindle-content-rate: %d pictures rated, %d fail\n", rated, failures);
    return failures == 0 && rated > 0 ? 0 : 1;
}
