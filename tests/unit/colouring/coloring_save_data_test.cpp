/*
 * Checks how a coloured page is remembered: in the in-memory store of captures, in the paths of
 * its files and in the mapping file that holds its three matrices. The store is static and shared
 * by the whole run, so its test looks for its own records and does not count on the total. The
 * path and mapping tests work on strings and need no disk. A mapping goes from a SavedTextureMeta
 * to text and back, and damaged text has to come back as an error with a message.
 */
#include "colouring/coloring_save_data.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "colouring/colouring_paths.hpp"
#include "colouring/mapping_file.hpp"

namespace brindle {
namespace {

// Marks one cell in each matrix with a different multiple, so `metaWith(3)` holds 3, 6 and 9 and
// two records can be told apart by a single cell.
SavedTextureMeta metaWith(float v) {
    SavedTextureMeta m;
    m.uvPints.at(0, 0) = v;
    m.renderingViewMatrix.at(1, 2) = v * 2;
    m.renderingProjectMatrix.at(3, 3) = v * 3;
    return m;
}

// Lists the names in the store's own order, which the test on replacing in place relies on.
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& r : ColoringSaveData::coloringMeta()) out.push_back(r.name);
    return out;
}

// The store lives for the whole run, as it does in the application; the test uses its own names.
TEST(ColoringSaveData, ACaptureReplacesTheRecordOfItsPageInPlaceAndNamesAreExact) {
    auto picA1 = std::make_shared<Texture2D>(2, 2), picA2 = std::make_shared<Texture2D>(4, 4);
    ColoringSaveData::SaveNewData("StoreA", metaWith(1), picA1);
    ColoringSaveData::SaveNewData("StoreB", metaWith(2), std::make_shared<Texture2D>(1, 1));
    ColoringSaveData::SaveNewData("StoreA", metaWith(3), picA2);
    ColoringSaveData::SaveNewData("storea", metaWith(4), nullptr);
    auto n = names();
    auto a = std::find(n.begin(), n.end(), "StoreA");
    ASSERT_NE(a, n.end());
    // StoreA was saved again after StoreB. Had the old record been removed and the new one
    // appended, StoreA would stand behind StoreB.
    EXPECT_EQ(*(a + 1), "StoreB");
    EXPECT_EQ(std::count(n.begin(), n.end(), "StoreA"), 1);

    auto got = ColoringSaveData::GetColoringMetaData("StoreA");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->savedMeta.uvPints.at(0, 0), 3);
    EXPECT_EQ(got->savedTexture, picA2);
    // A null texture does not keep a record out of the store, and the lower-case name has its own
    // record beside StoreA.
    EXPECT_EQ(ColoringSaveData::GetColoringMetaData("storea")->savedMeta.uvPints.at(0, 0), 4);
    EXPECT_FALSE(ColoringSaveData::GetColoringMetaData("StoreC"));

    // The returned record is a copy: changing it leaves the store alone.
    got->savedMeta.uvPints.at(0, 0) = 99;
    got->name = "other";
    EXPECT_EQ(ColoringSaveData::GetColoringMetaData("StoreA")->savedMeta.uvPints.at(0, 0), 3);
}

TEST(ColouringPaths, GallerySavesDropUnlockFromThePageNameButNotFromTheSnapshot) {
    // "Unlock" goes but its underscore stays, so "Cat_Unlock" becomes "Cat_" between the page
    // index and the extension.
    EXPECT_EQ(galleryPicturePath("/data", 7, "Cat_Unlock"), "/data/TexData/Gallery/7_Cat_.jpg");
    EXPECT_EQ(galleryMappingPath("/data", 7, "Cat_Unlock"), "/data/TexData/Gallery/7_Cat_.json");
    EXPECT_EQ(pageSnapshotPath("/data", "Cat_Unlock"), "/data/TexData/Cat_Unlock.jpg");
    EXPECT_EQ(pageNameOf("A_Unlock_Unlock"), "A");
}

TEST(MappingFile, AFileReadBackGivesTheSameMatricesBitForBit) {
    // Values that a short decimal form or a careless parser would alter: a fraction with no exact
    // binary form, a negative zero, and the largest and smallest positive floats.
    const float awkward[] = {0.1f,
                             -0.0f,
                             1e-30f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(),
                             -123456.789f,
                             1.0f / 3.0f};
    SavedTextureMeta meta;
    int k = 0;
    for (Mat4* m : {&meta.uvPints, &meta.renderingViewMatrix, &meta.renderingProjectMatrix})
        for (float& v : m->m) {
            // The first seven cells take the values as they are. Later ones are divided by their
            // index, as in 0.1f / 7 for cell 7, so that most swapped cells would show.
            v = k < 7 ? awkward[k] : awkward[k % 7] / static_cast<float>(k);
            ++k;
        }
    std::string text = writeMappingFile(meta);
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_LT(text.find("\"uvPints\""), text.find("\"renderingViewMatrix\""));
    EXPECT_LT(text.find("\"renderingViewMatrix\""), text.find("\"renderingProjectMatrix\""));
    // Cells are written row by row: e03 ends the first row and e10 begins the second.
    EXPECT_LT(text.find("\"e03\""), text.find("\"e10\""));
    auto back = readMappingFile(text);
    ASSERT_TRUE(back) << back.error().message;
    // Bytes are compared because == takes -0.0f and 0.0f for equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&back.value().uvPints, &meta.uvPints, sizeof(Mat4)), 0);
    EXPECT_EQ(std::memcmp(&back.value().renderingViewMatrix, &meta.renderingViewMatrix, sizeof(Mat4)), 0);
    EXPECT_EQ(std::memcmp(&back.value().renderingProjectMatrix, &meta.renderingProjectMatrix, sizeof(Mat4)),
              0);
}

TEST(MappingFile, DamagedFilesAreRefusedWithAReason) {
    // From top to bottom: no text, an array instead of an object, missing matrices, a number where
    // a matrix belongs, and a string where a cell's number belongs.
    for (const char* bad : {"", "[]", R"({"uvPints":{}})",
                            R"({"uvPints":1,"renderingViewMatrix":{},"renderingProjectMatrix":{}})",
                            "{\"uvPints\":{\"e00\":\"x\"}}"}) {
        auto read = readMappingFile(bad);
        EXPECT_FALSE(read) << bad;
        EXPECT_FALSE(read.error().message.empty());
    }
}

}  // namespace
}  // namespace brindle
