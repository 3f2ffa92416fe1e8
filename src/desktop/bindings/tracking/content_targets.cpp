/*
 * Turns the content index into decoded pictures in three steps: the index becomes a flat list of
 * entries, the selection trims that list by kind, and a few threads decode what is left. A
 * malformed index is reported before any picture is opened. The threads share a counter and a
 * vector of results with one slot per picture; the slots are sorted into the lists by kind only
 * after every thread has ended, so each list keeps index order however the work was shared out.
 */
#include "desktop/bindings/tracking/content_targets.hpp"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>
#include <opencv2/imgproc.hpp>

#include "base/json/json_parse.hpp"
#include "vision/image_file.hpp"
#include "vision/target_database.hpp"

namespace brindle::tracking {
namespace {

using nlohmann::json;

// Pictures decoded at once.
constexpr std::size_t kReadingWorkers = 4;

// Adds the picture of `member` with the width in `widthMember`; a character without the member
// (or with null there) simply has no such picture.
Status<> addPicture(const std::filesystem::path& root, const json& character, PictureKind kind,
                    const char* member, const char* widthMember, const std::string& name,
                    std::vector<ContentPicture>& pictures) {
    // Presence is tested before each lookup, because operator[] on a constant json object must not
    // be given a missing key.
    if (!character.contains(member) || character[member].is_null()) return {};
    // Once a path is given, its width is required: a half-filled entry is an error, not a picture
    // left out. Whole numbers are accepted as widths too.
    if (!character[member].is_string() || !character.contains(widthMember) ||
        !character[widthMember].is_number())
        return Error{"content index: '" + name + "' needs a path in \"" + member + "\" and a width in \"" +
                     widthMember + "\""};
    pictures.push_back(
        {kind, name, root / character[member].get<std::string>(), character[widthMember].get<double>()});
    return {};
}

// The tracker describes pictures at 480 pixels and the virtual desk never shows one larger than
// its frame, so print-resolution pages (2480 x 3508) are kept at this size: reading and preparing
// them then costs a fraction.
constexpr int kKeptLongSide = 1024;

double keptScale(cv::Size size) {
    // Measuring the long side gives upright and sideways pictures the same limit. The scale never
    // exceeds 1.0, so small pictures are not enlarged.
    const int longSide = std::max(size.width, size.height);
    return longSide > kKeptLongSide ? static_cast<double>(kKeptLongSide) / longSide : 1.0;
}

}  // namespace

// Gives the size loadContentPicture would keep, without reading the picture, so the two must
// change together. A page of 2480 x 3508 has the scale 1024 / 3508, about 0.292, and is kept at
// 724 x 1024.
cv::Size keptPictureSize(cv::Size printed) {
    const double scale = keptScale(printed);
    if (scale >= 1.0) return printed;
    // As cv::resize sizes its output for a scale factor.
    return {cvRound(printed.width * scale), cvRound(printed.height * scale)};
}

Result<vision::PrintedTarget> loadContentPicture(const ContentPicture& picture) {
    // Made smaller before its channels are swapped: a print-resolution page is then held once at
    // full size while it is read, not twice.
    Result<cv::Mat> bgr = vision::readImageFile(picture.path, ImageBudget::pagePicture());
    if (!bgr) return Error{"cannot read picture: " + bgr.error().message};
    cv::Mat kept = std::move(bgr).value();
    const double scale = keptScale(kept.size());
    if (scale < 1.0) {
        cv::Mat smaller;
        // The empty size makes OpenCV work out the output from the two factors. INTER_AREA
        // averages the source pixels under each output pixel, which keeps fine print from turning
        // into moiré when it shrinks this much.
        cv::resize(kept, smaller, cv::Size(), scale, scale, cv::INTER_AREA);
        kept = smaller;
    }
    vision::PrintedTarget target{picture.name, cv::Mat(), picture.widthMetres};
    cv::cvtColor(kept, target.rgb, cv::COLOR_BGR2RGB);
    return target;
}

// Takes the index by value so that chosen entries can be moved out of it. Each kind has its own
// count, and one that is used up does not stop the others.
std::vector<ContentPicture> selectPictures(std::vector<ContentPicture> index,
                                           const PictureSelection& selection) {
    std::vector<ContentPicture> pictures;
    std::size_t cards = 0, pages = 0, coloured = 0, showcase = 0;
    for (ContentPicture& picture : index) {
        // Starts out set for coloured pages, which is why their case below only breaks.
        std::size_t* taken = &coloured;
        std::size_t limit = selection.colouredPages;
        switch (picture.kind) {
            case PictureKind::Card:
                taken = &cards;
                limit = selection.cards;
                break;
            case PictureKind::Page:
                taken = &pages;
                limit = selection.pages;
                break;
            case PictureKind::ColouredPage:
                break;
            case PictureKind::Showcase:
                taken = &showcase;
                limit = selection.showcase;
                break;
        }
        // With a card limit of 2, the third card is dropped while the pages after it are still
        // taken. A limit of 0 drops the whole kind.
        if (*taken < limit) {
            ++*taken;
            pictures.push_back(std::move(picture));
        }
    }
    return pictures;
}

std::string cardTargetName(std::string_view characterName) {
    return "Card_" + std::string(characterName);
}

std::string pageTargetName(std::string_view characterName) {
    return "Page_" + std::string(characterName);
}

// Coloured pages stay out because they carry the names of their pages and would put a second
// target under the same name.
std::vector<vision::PrintedTarget> ContentTargets::printed() const {
    std::vector<vision::PrintedTarget> all = cards;
    all.insert(all.end(), pages.begin(), pages.end());
    all.insert(all.end(), showcase.begin(), showcase.end());
    return all;
}

Result<std::vector<ContentPicture>> readContentIndex(const std::filesystem::path& streamingAssets) {
    const std::filesystem::path indexPath = streamingAssets / "content.json";
    std::ifstream in(indexPath);
    if (!in) return Error{"cannot read the content index " + indexPath.string()};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Result<json> parsed = parseJson(text, {.maxBytes = size_t{16} << 20, .maxDepth = 16}, indexPath.string());
    if (!parsed) return parsed.error();
    const json& index = parsed.value();
    if (!index.is_object() || !index.contains("characters") || !index["characters"].is_array())
        return Error{"content index " + indexPath.string() + " has no \"characters\" list"};
    std::vector<ContentPicture> pictures;
    for (const json& character : index["characters"]) {
        if (!character.is_object() || !character.contains("name") || !character["name"].is_string())
            return Error{"content index " + indexPath.string() + ": a character has no name"};
        const std::string name = character["name"].get<std::string>();
        // The page and its coloured version share this name and the same width member, so both
        // stand for one target of one size.
        const std::string page = pageTargetName(name);
        // All three calls run, in the order written, before the first status is looked at. Entries
        // added ahead of an error do no harm, as the list is dropped with the return.
        for (const Status<>& s : {addPicture(streamingAssets, character, PictureKind::Card, "card",
                                             "card_width_m", cardTargetName(name), pictures),
                                  addPicture(streamingAssets, character, PictureKind::Page, "page",
                                             "page_width_m", page, pictures),
                                  addPicture(streamingAssets, character, PictureKind::ColouredPage,
                                             "coloured_page", "page_width_m", page, pictures)})
            if (!s) return s.error();
    }
    // The showcase is optional. Its target name is used as it stands, without the prefix that
    // cards and pages get.
    if (index.contains("showcase")) {
        const json& showcase = index["showcase"];
        if (!showcase.is_object() || !showcase.contains("target") || !showcase["target"].is_string())
            return Error{"content index " + indexPath.string() + ": the showcase has no target name"};
        if (Status<> s = addPicture(streamingAssets, showcase, PictureKind::Showcase, "card", "card_width_m",
                                    showcase["target"].get<std::string>(), pictures);
            !s)
            return s.error();
    }
    // Tested only after the showcase has been added, so an index with no characters but a showcase
    // card is accepted.
    if (pictures.empty()) return Error{"content index " + indexPath.string() + " lists no card or page"};
    return pictures;
}

Result<ContentTargets> loadContentTargets(const std::filesystem::path& streamingAssets,
                                          const PictureSelection& selection) {
    auto index = readContentIndex(streamingAssets);
    if (!index) return index.error();
    const std::vector<ContentPicture> pictures = selectPictures(std::move(index).value(), selection);
    // Decoding large PNGs dominates and each picture is independent, but every decode holds the
    // whole print-resolution picture: a few workers take the pictures in turn.
    std::vector<Result<vision::PrintedTarget>> loaded(pictures.size(), Error{"not read"});
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands out each index once, so no two workers write the same slot. A
        // worker stops when the number it draws is past the end.
        for (std::size_t i = next++; i < pictures.size(); i = next++)
            loaded[i] = loadContentPicture(pictures[i]);
    };
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1. Three
    // pictures on eight cores give min(4, 3, 8) = 3 workers.
    const std::size_t workers = std::min<std::size_t>(
        {kReadingWorkers, pictures.size(), std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is a worker itself. With no pictures, no thread
    // starts and work() returns at once.
    for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    // The threads use the counter, the pictures and the results by reference, so all must have
    // ended before the results are read or the function returns.
    for (std::thread& t : threads) t.join();

    ContentTargets content;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        // The error returned is that of the first failed picture in index order, whichever thread
        // failed first. One failure discards everything that was loaded.
        if (!loaded[i]) return loaded[i].error();
        switch (pictures[i].kind) {
            case PictureKind::Card:
                content.cards.push_back(std::move(loaded[i]).value());
                break;
            case PictureKind::Page:
                content.pages.push_back(std::move(loaded[i]).value());
                break;
            case PictureKind::ColouredPage:
                content.colouredPages.push_back(std::move(loaded[i]).value());
                break;
            case PictureKind::Showcase:
                content.showcase.push_back(std::move(loaded[i]).value());
                break;
        }
    }
    return content;
}

}  // namespace brindle::tracking
