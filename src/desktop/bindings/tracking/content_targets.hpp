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

// Fails when the index cannot be read or a listed picture is missing.
Result<ContentTargets> loadContentTargets(const std::filesystem::path& streamingAssets);

}  // namespace brindle::tracking
