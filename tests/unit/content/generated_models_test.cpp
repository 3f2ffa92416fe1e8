#include <gtest/gtest.h>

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
