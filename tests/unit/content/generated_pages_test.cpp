// The printed material as a parent sees it: colouring pages that are line art a child can fill
// (not a page of ink), a setting of its own on every page, and a print file that opens with its
// cover and holds every sheet.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/file_io.hpp"
#include "content_gen/page_renderer.hpp"
#include "content_gen/page_scene.hpp"
#include "content_gen/print_layout.hpp"

namespace brindle::content {
namespace {

const std::filesystem::path kSource = BRINDLE_CONTENT_SOURCE_DIR;
const std::filesystem::path kAssets = BRINDLE_STREAMING_ASSETS_DIR;

std::vector<CharacterDefinition> characters() {
    auto loaded = loadCharacterCatalog(kSource / "characters.json");
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    return loaded.ok() ? loaded.value() : std::vector<CharacterDefinition>{};
}

// The share of the page covered by ink, counting grey as part ink.
double inkShare(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    double ink = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            const int sum = static_cast<int>((pixel >> 16) & 0xff) + static_cast<int>((pixel >> 8) & 0xff) +
                            static_cast<int>(pixel & 0xff);
            ink += 1.0 - sum / (3.0 * 255.0);
        }
    }
    return ink / (static_cast<double>(width) * height);
}

TEST(GeneratedPages, ColouringPagesAreLineArtNotInk) {
    // A page that prints mostly black leaves a child nothing to colour and empties the printer;
    // the noise frame of earlier pages took about a quarter of the page.
    double total = 0;
    int pages = 0;
    for (const auto& c : characters()) {
        auto page = readPng(kAssets / pageImagePath(c, PageStyle::LineArt));
        ASSERT_TRUE(page.ok()) << page.error().message;
        const double share = inkShare(page.value().get());
        EXPECT_LT(share, 0.2) << c.key;
        total += share;
        ++pages;
    }
    ASSERT_EQ(pages, kCharacterCount);
    EXPECT_LT(total / pages, 0.15);
}

TEST(GeneratedPages, EveryOccupationHasASettingOfItsOwn) {
    // Pages told apart by their setting as well as by their character: no two share the same set
    // of things, and every page has the big things of a scene and a frame of several objects.
    std::set<std::set<Motif>> seen;
    for (const auto& c : characters()) {
        const PageScene scene = pageScene(c);
        std::set<Motif> things;
        for (const SceneItem& item : scene.items) things.insert(item.motif);
        EXPECT_GE(scene.items.size(), 6u) << c.key;
        EXPECT_GE(std::set<Motif>(scene.frame.begin(), scene.frame.end()).size(), 3u) << c.key;
        EXPECT_TRUE(seen.insert(things).second) << c.key << " shares its setting with another page";
    }
}

TEST(GeneratedPages, WhatAPagePrintsInInkIsItsOwn) {
    // A crayoned page is found by what is printed in ink. A thing twice on a page gives the
    // tracker two places for one match, and a thing in ink on several pages votes for none of
    // them: pages with shared stars, clouds and suns in ink were found late once coloured, or not
    // at all.
    std::map<Motif, std::set<std::string>> pagesWith;
    for (const auto& c : characters()) {
        const PageScene scene = pageScene(c);
        std::vector<Motif> inInk(scene.frame.begin(), scene.frame.end());
        int inkItems = 0;
        for (const SceneItem& item : scene.items) {
            if (!printedInInk(item)) continue;
            inInk.push_back(item.motif);
            pagesWith[item.motif].insert(c.key);
            ++inkItems;
        }
        EXPECT_GE(inkItems, 4) << c.key;
        std::sort(inInk.begin(), inInk.end());
        EXPECT_EQ(std::adjacent_find(inInk.begin(), inInk.end()), inInk.end())
            << c.key << " prints a thing twice in its ink and frame";
    }
    for (const auto& [motif, pages] : pagesWith)
        EXPECT_EQ(pages.size(), 1u) << static_cast<int>(motif) << " is in ink on " << pages.size()
                                    << " pages";
}

TEST(GeneratedPages, ThePrintFileHoldsTheCoverTheCardSheetsAndEveryPage) {
    auto pdf = readBinaryFile(kAssets / "print" / "brindle_print.pdf");
    ASSERT_TRUE(pdf.ok()) << pdf.error().message;
    const std::string text(pdf.value().begin(), pdf.value().end());
    int sheets = 0;
    for (std::size_t at = text.find("/Type /Page"); at != std::string::npos;
         at = text.find("/Type /Page", at + 1)) {
        if (text.compare(at, 12, "/Type /Pages") != 0) ++sheets;
    }
    EXPECT_EQ(sheets, kFirstColouringSheet - 1 + kCharacterCount);
    EXPECT_EQ(kFirstColouringSheet, 1 + 3 + 1 + 1)
        << "the cover, three sheets of nine cards and the showcase card's sheet come first";
}

}  // namespace
}  // namespace brindle::content
