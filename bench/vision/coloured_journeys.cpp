/*
 * Draws each character's page in the coloured style, shows it to a tracker on a virtual desk, and
 * scores the answers against the desk's own record of where the page was. The database is built
 * once from the printed targets and shared read-only, while each page gets a new desk and tracker,
 * so no tracking state passes from one page to the next. The coloured picture goes only onto the
 * desk, never into the database; the target name is what links it to its printed counterpart.
 * Counts from each journey are printed at once and then added to the totals.
 */
#include "coloured_journeys.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include <opencv2/imgproc.hpp>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/page_renderer.hpp"
#include "content_gen/print_layout.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "desktop/bindings/tracking/desk_sequences.hpp"
#include "vision/target_database.hpp"
#include "vision/tracker.hpp"
#include "vision/virtual_desk.hpp"

namespace brindle::bench {
namespace {

namespace bv = brindle::vision;
namespace bc = brindle::content;

// As the application keeps a page (content_targets.cpp): its long side at 1024 pixels.
constexpr double kKeptLongSide = 1024.0;
// Compared with the mean over the corners, so one bad corner can be outweighed: distances of 40,
// 10, 10 and 10 average 17.5 and count as found.
constexpr double kWrongPlacePixels = 25.0;

// Renders the page with its height at exactly 1024 pixels and its width rounded to match the
// page's proportions. The returned matrix owns its pixels and does not depend on the cairo
// surface.
cv::Mat crayonedPage(const bc::CharacterDefinition& character) {
    const double scale = kKeptLongSide / bc::kPageHeightPx;
    bc::SurfaceHandle surface = bc::makeWhiteImage(static_cast<int>(std::lround(bc::kPageWidthPx * scale)),
                                                   static_cast<int>(kKeptLongSide));
    {
        // The inner scope destroys the drawing context before the surface's pixels are read.
        bc::ContextHandle cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), scale, scale);
        bc::drawPage(cr.get(), character, bc::PageStyle::Coloured);
    }
    // Cairo requires a flush before its pixel memory is accessed directly, as pending drawing
    // might otherwise be missing from it.
    cairo_surface_flush(surface.get());
    // This matrix only wraps the surface's memory, using cairo's stride because rows may be
    // padded. It is valid while surface lives; cvtColor below makes the independent copy that is
    // returned.
    const cv::Mat bgra(cairo_image_surface_get_height(surface.get()),
                       cairo_image_surface_get_width(surface.get()), CV_8UC4,
                       cairo_image_surface_get_data(surface.get()),
                       static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())));
    cv::Mat rgb;
    cv::cvtColor(bgra, rgb, cv::COLOR_BGRA2RGB);
    return rgb;
}

// found and misplaced are parts of inView, and the remaining frames are those where the page was
// lost. wrong is counted over all frames, even those without the page in full view, so it can
// exceed inView.
struct JourneyCount {
    int inView = 0, found = 0, misplaced = 0, wrong = 0;
    std::map<std::string, int> wrongTargets;
};

// Returns all zeros if the desk does not open or the database lacks the page; the caller then
// counts that page among those never found.
JourneyCount runJourney(const std::shared_ptr<const bv::TargetDatabase>& database,
                        const bv::VirtualDeskConfig& config, const std::string& pageName) {
    JourneyCount count;
    bv::VirtualDesk desk(config);
    // The index in the database is also the index into the tracker's states, so the name is looked
    // up once and not for every frame.
    const std::optional<std::size_t> page = database->find(pageName);
    if (!desk.open() || !page) return count;
    bv::Tracker tracker(database, desk.intrinsics(), bv::TrackerConfig{});
    bv::CameraFrame frame;
    while (desk.nextFrame(frame)) {
        // Every frame goes through the tracker, including those that are not scored for the page,
        // because the tracker follows targets from frame to frame.
        const std::vector<bv::TargetState>& states = tracker.process(frame.rgb, frame.timestampSeconds);
        const bv::TargetTruth* truth = frame.truthFor(pageName);
        if (truth && truth->visibility == bv::Visibility::FullyVisible) {
            ++count.inView;
            const bv::TargetState& state = states[*page];
            if (state.status != bv::TargetStatus::Lost) {
                if (bv::meanCornerDistance(state.corners, truth->corners) <= kWrongPlacePixels)
                    ++count.found;
                else
                    ++count.misplaced;
            }
        }
        bool wrong = false;
        for (std::size_t t = 0; t < states.size(); ++t)
            if (t != *page && states[t].status != bv::TargetStatus::Lost) {
                // A frame counts once in wrong however many other targets it shows, while each of
                // them gets its own entry. Two wrong targets in one frame add 1 to wrong and 1 to
                // each name.
                wrong = true;
                ++count.wrongTargets[states[t].name];
            }
        if (wrong) ++count.wrong;
    }
    return count;
}

}  // namespace

bool runColouredJourneys(const std::string& streamingAssets, const std::string& contentSource,
                         const std::vector<std::string>& only) {
    auto content = tracking::loadContentTargets(streamingAssets);
    if (!content) {
        std::fprintf(stderr, "cannot read the content: %s\n", content.error().message.c_str());
        return false;
    }
    auto characters = bc::loadCharacterCatalog(std::filesystem::path(contentSource) / "characters.json");
    if (!characters) {
        std::fprintf(stderr, "cannot read the characters: %s\n", characters.error().message.c_str());
        return false;
    }
    bv::TargetDatabaseConfig databaseConfig;
    databaseConfig.rejectPoorTargets = false;  // as the application builds it
    auto built = bv::TargetDatabase::build(content.value().printed(), databaseConfig);
    if (!built) {
        std::fprintf(stderr, "cannot build the printed database: %s\n", built.error().message.c_str());
        return false;
    }
    const auto database = std::make_shared<const bv::TargetDatabase>(std::move(built).value());
    std::printf(
        "crayoned pages on the colouring journey, %zu targets; found = fully visible frames with "
        "the page's corners within %.0f px (misplaced: farther); wrong = frames showing another target\n",
        database->size(), kWrongPlacePixels);
    JourneyCount total;
    int pages = 0, unfound = 0;
    for (const bc::CharacterDefinition& character : characters.value()) {
        const std::string stem = character.fileStem();
        if (!only.empty() && std::find(only.begin(), only.end(), stem) == only.end()) continue;
        const std::string name = tracking::pageTargetName(character.name);
        const auto printedPage = std::find_if(content.value().pages.begin(), content.value().pages.end(),
                                              [&name](const bv::PrintedTarget& p) { return p.name == name; });
        // The printed page supplies the physical width for its coloured version, so a character
        // without one ends the whole run.
        if (printedPage == content.value().pages.end()) {
            std::fprintf(stderr, "%s: the content has no page %s\n", stem.c_str(), name.c_str());
            return false;
        }
        tracking::ContentTargets journey;
        // The journey contains nothing but this one page, so any other target the tracker reports
        // is a wrong identification.
        journey.colouredPages = {{name, crayonedPage(character), printedPage->widthMetres}};
        auto desk = tracking::makeDeskSequence(tracking::DeskSequence::ColouredPage, journey, {640, 480});
        if (!desk) {
            std::fprintf(stderr, "%s: %s\n", stem.c_str(), desk.error().message.c_str());
            return false;
        }
        const JourneyCount count = runJourney(database, desk.value(), name);
        std::string wrongNames;
        for (const auto& [target, frames] : count.wrongTargets)
            wrongNames += " " + target + " (" + std::to_string(frames) + ")";
        std::printf("%-18s found %3d of %3d  wrong %3d  misplaced %3d%s\n", stem.c_str(), count.found,
                    count.inView, count.wrong, count.misplaced, wrongNames.c_str());
        // Flushing after each page shows progress during a long run, and keeps finished results if
        // a later page fails.
        std::fflush(stdout);
        total.inView += count.inView;
        total.found += count.found;
        total.wrong += count.wrong;
        ++pages;
        if (count.found == 0) ++unfound;
    }
    // With no frame in view the percentage is given as 0.0 instead of dividing by zero; 45 found
    // of 60 gives 75.0.
    std::printf("%d pages: found %d of %d frames (%.1f %%), %d never found, %d wrong-target frames\n", pages,
                total.found, total.inView, total.inView > 0 ? 100.0 * total.found / total.inView : 0.0,
                unfound, total.wrong);
    return true;
}

}  // namespace brindle::bench
