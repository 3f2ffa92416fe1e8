// brindle-content-rate ASSETS_DIR [--source CONTENT_DIR]: rates every card and colouring page
// listed in ASSETS_DIR/content.json (the showcase card too) with the tracker's own target rating
// and fails when one would track poorly, so weak prints never reach a child's desk. With the
// sources, every colouring page is also rated crayoned in as a child would (its coloured drawing,
// drawn here in memory), since a page must still be found once it is coloured.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "base/command_line/command_line.hpp"
#include "content_gen/cairo_handles.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/json_io.hpp"
#include "content_gen/page_renderer.hpp"
#include "content_gen/print_layout.hpp"
#include "vision/opencv_log.hpp"
#include "vision/target_rating.hpp"

namespace {

// The page crayoned in, at a quarter of its print size (the rating works at a smaller size still).
cv::Mat crayonedPage(const brindle::content::CharacterDefinition& character) {
    using namespace brindle::content;
    constexpr int kShrink = 4;
    SurfaceHandle surface = makeWhiteImage(kPageWidthPx / kShrink, kPageHeightPx / kShrink);
    {
        ContextHandle cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), 1.0 / kShrink, 1.0 / kShrink);
        drawPage(cr.get(), character, PageStyle::Coloured);
    }
    cairo_surface_flush(surface.get());
    const cv::Mat bgra(cairo_image_surface_get_height(surface.get()),
                       cairo_image_surface_get_width(surface.get()), CV_8UC4,
                       cairo_image_surface_get_data(surface.get()),
                       static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())));
    cv::Mat rgb;
    cv::cvtColor(bgra, rgb, cv::COLOR_BGRA2RGB);
    return rgb;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brindle;
    std::string source;
    const cli::CommandLine line{
        .program = "brindle-content-rate",
        .usage = {"STREAMING_ASSETS_DIR [--source CONTENT_DIR]"},
        .about =
            "Rates every card and colouring page that STREAMING_ASSETS_DIR/content.json lists as an\n"
            "image target, and with the sources every page crayoned in; exits 1 when one would track\n"
            "poorly.",
        .options = {cli::value("--source", "CONTENT_DIR",
                               "the content sources: rate every colouring page crayoned in too",
                               cli::into(source))},
    };
    const cli::Parsed parsed =
        cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    if (parsed.operands.size() != 1)
        return cli::usageError(line, "give one StreamingAssets folder", std::cerr);
    vision::silenceOpenCvLog();
    const bool withSources = !source.empty();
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
    if (withSources) {
        auto characters = content::loadCharacterCatalog(std::filesystem::path(source) / "characters.json");
        if (!characters.ok()) {
            std::fprintf(stderr, "brindle-content-rate: %s\n", characters.error().message.c_str());
            return 1;
        }
        for (const auto& character : characters.value()) {
            const vision::TargetRating rating = vision::rateTargetPicture(crayonedPage(character));
            ++rated;
            std::printf("%-40s %4d features, coverage %.2f, %d stars%s%s\n",
                        ("crayoned " + character.fileStem()).c_str(), rating.featureCount, rating.coverage,
                        rating.stars, rating.passes ? "" : "  FAILS: ", rating.reason.c_str());
            if (!rating.passes) ++failures;
        }
    }
    std::printf("brindle-content-rate: %d pictures rated, %d fail\n", rated, failures);
    return failures == 0 && rated > 0 ? 0 : 1;
}
