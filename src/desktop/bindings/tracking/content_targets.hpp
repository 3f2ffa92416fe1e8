// The printed targets of the content: every card and colouring page listed in
// StreamingAssets/content.json, and the showcase card it lists, with its printed width.
//
// Target names (what an ImageTargetBehaviour's databaseName() must equal): "Card_" followed by the
// character's name for its card ("Card_Astronaut"), "Page_" followed by it for its colouring page
// ("Page_Astronaut"). A page coloured in is the same target as the page; its picture only serves
// the virtual desk, which shows it under the page's name. The showcase card's name is the
// "target" of its entry ("ShowCase").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "vision/printed_target.hpp"

namespace brindle::tracking {

std::string cardTargetName(std::string_view characterName);
std::string pageTargetName(std::string_view characterName);

struct ContentTargets {
    std::vector<vision::PrintedTarget> cards;
    std::vector<vision::PrintedTarget> pages;
    std::vector<vision::PrintedTarget> colouredPages;  // named as their pages; may be fewer
    std::vector<vision::PrintedTarget> showcase;       // the showcase card, when the index lists one

    // Cards, then pages, then the showcase card: what the target database holds.
    std::vector<vision::PrintedTarget> printed() const;
};

enum class PictureKind { Card, Page, ColouredPage, Showcase };

// One picture the content index lists, not yet read.
struct ContentPicture {
    PictureKind kind = PictureKind::Card;
    std::string name;  // its target's name
    std::filesystem::path path;
    double widthMetres = 0.0;
};

// The pictures listed in StreamingAssets/content.json, cards and pages in index order; fails when
// the index cannot be read or is malformed.
Result<std::vector<ContentPicture>> readContentIndex(const std::filesystem::path& streamingAssets);

// Which of the content's pictures to read, in index order: of each kind at most this many (all
// by default).
struct PictureSelection {
    static constexpr std::size_t kAll = static_cast<std::size_t>(-1);
    std::size_t cards = kAll;
    std::size_t pages = kAll;
    std::size_t colouredPages = kAll;
    std::size_t showcase = kAll;
};

// The selected pictures of the index, in its order.
std::vector<ContentPicture> selectPictures(std::vector<ContentPicture> index,
                                           const PictureSelection& selection);

// The size a picture printed at `printed` is kept at (at most 1024 pixels on its long side: the
// tracker describes pictures at 480 and the virtual desk never shows one larger than its frame).
cv::Size keptPictureSize(cv::Size printed);
// One picture, read and kept at that size.
Result<vision::PrintedTarget> loadContentPicture(const ContentPicture& picture);

// Fails when the index cannot be read or a selected picture is missing. A few pictures are read
// at a time: a print-resolution page takes some 50 MB while it is decoded.
Result<ContentTargets> loadContentTargets(const std::filesystem::path& streamingAssets,
                                          const PictureSelection& selection = {});

}  // namespace brindle::tracking
