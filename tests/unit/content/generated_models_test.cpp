#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/json_io.hpp"
#include "content_gen/output_checks.hpp"

namespace brindle::content {
namespace {

const std::filesystem::path kAssets = BRINDLE_STREAMING_ASSETS_DIR;

std::vector<std::string> generatedObjFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() == ".obj")
            files.push_back(entry.path().lexically_relative(kAssets).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(GeneratedModels, EveryCharacterHasItsPartsAndPageModel) {
    // Six moving parts per character plus the page's relief.
    EXPECT_EQ(generatedObjFiles().size(), 26u * 7u);
}

TEST(GeneratedModels, EveryObjLoadsWithTextureCoordinatesInsideTheTexture) {
    for (const auto& file : generatedObjFiles()) {
        auto mesh = readObj(kAssets / file);
        ASSERT_TRUE(mesh.ok()) << mesh.error().message;
        const Status<> uv = checkMeshTextureCoordinates(mesh.value(), file);
        EXPECT_TRUE(uv.ok()) << uv.error().message;
    }
}

TEST(GeneratedModels, PageModelTexelsFallOnTheDrawingNotOnTheFrame) {
    // The relief takes its colours from the page: its texture coordinates must stay inside the
    // frame's inner edge (390 of 2480 by 3508 pixels), where the child colours.
    auto mesh = readObj(kAssets / "pages" / "00_astronaut_model.obj");
    ASSERT_TRUE(mesh.ok()) << mesh.error().message;
    for (const auto& uv : mesh.value().uvs) {
        EXPECT_GT(uv[0], 390.0 / 2480) << uv[0];
        EXPECT_LT(uv[0], 1 - 390.0 / 2480) << uv[0];
        EXPECT_GT(uv[1], 390.0 / 3508) << uv[1];
        EXPECT_LT(uv[1], 1 - 390.0 / 3508) << uv[1];
    }
}

TEST(GeneratedModels, ThePageModelsBackAndSidesTakeTheirPartsColourNotTheLines) {
    // What the page does not show (the flat back, the side walls) takes the colour of its part:
    // next to none of those vertices lands on the printed page's ink. Repeating the front, about
    // a fifth of them did (the walls stand on the outline, the back lies under every line); the
    // few left are small details the print fills in black.
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "pages")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with("_model.obj")) continue;
        ++pages;
        auto mesh = readObj(entry.path());
        ASSERT_TRUE(mesh.ok()) << mesh.error().message;
        auto page = readPng(kAssets / "pages" / (name.substr(0, name.size() - 10) + ".png"));
        ASSERT_TRUE(page.ok()) << page.error().message;
        cairo_surface_t* surface = page.value().get();
        const int width = cairo_image_surface_get_width(surface),
                  height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int hidden = 0, onInk = 0;
        for (std::size_t i = 0; i < mesh.value().uvs.size(); ++i) {
            if (mesh.value().normals[i][2] < 0) continue;  // the front: towards the camera
            const auto& uv = mesh.value().uvs[i];
            const int x = std::min(width - 1, static_cast<int>(uv[0] * width));
            const int y = std::min(height - 1, static_cast<int>((1 - uv[1]) * height));
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            const int brightest =
                std::max({static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                          static_cast<int>(pixel & 0xff)});
            ++hidden;
            if (brightest <= 60) ++onInk;
        }
        ASSERT_GT(hidden, 0) << name;
        EXPECT_LT(onInk * 50, hidden)
            << name << ": " << onInk << " of " << hidden << " back and side vertices";
    }
    EXPECT_EQ(pages, 26);
}

TEST(GeneratedModels, HierarchyNamesMeshesThatExistAndTheClipAnimatesItsParts) {
    auto model = readJsonFile(kAssets / "models" / "00_astronaut" / "model.json");
    ASSERT_TRUE(model.ok()) << model.error().message;
    const Json& body = model.value()["root"]["children"][0];
    EXPECT_EQ(body["name"], "Body");
    EXPECT_TRUE(std::filesystem::exists(kAssets / body["mesh"].get<std::string>()));
    auto clip = readJsonFile(kAssets / "models" / "00_astronaut" / "anim2.json");
    ASSERT_TRUE(clip.ok()) << clip.error().message;
    EXPECT_EQ(clip.value()["name"], "anim2");
    EXPECT_EQ(clip.value()["wrap"], "loop");
    for (const auto& track : clip.value()["tracks"]) {
        const auto& keys = track["keys"];
        ASSERT_GE(keys.size(), 2u);
        EXPECT_EQ(keys.front()[0].get<double>(), 0.0);
        EXPECT_EQ(keys.back()[0].get<double>(), clip.value()["length"].get<double>());
        for (std::size_t i = 1; i < 4; ++i)
            EXPECT_EQ(keys.front()[i], keys.back()[i]) << "the loop would jump";
    }
}

}  // namespace
}  // namespace brindle::content
