#include "vision/target_database.hpp"

#include <gtest/gtest.h>

#include "vision/target_rating.hpp"
#include "vision/testing/procedural_targets.hpp"

namespace brindle::vision {
namespace {

TEST(TargetRating, PassesAFeatureRichCardAndALineArtPage) {
    EXPECT_TRUE(rateTargetPicture(testing::makeCardPicture(5)).passes);
    const TargetRating page = rateTargetPicture(testing::makeLineArtPage(5));
    EXPECT_TRUE(page.passes) << page.reason;
    EXPECT_GE(page.stars, 3);
}

TEST(TargetRating, FailsBlankAndLowTexturePicturesWithAReason) {
    for (const cv::Mat& picture : {testing::makeBlankPicture(), testing::makeLowTexturePicture(3)}) {
        const TargetRating rating = rateTargetPicture(picture);
        EXPECT_FALSE(rating.passes);
        EXPECT_FALSE(rating.reason.empty());
        EXPECT_LE(rating.stars, 1);
    }
}

TEST(TargetRating, FailsTextureBunchedInOneCorner) {
    cv::Mat picture = testing::makeBlankPicture();
    testing::makeCardPicture(9)(cv::Rect(0, 0, 630, 880))
        .rowRange(0, 220)
        .colRange(0, 160)
        .copyTo(picture(cv::Rect(0, 0, 160, 220)));
    const TargetRating rating = rateTargetPicture(picture);
    EXPECT_FALSE(rating.passes);
    EXPECT_LT(rating.coverage, 0.6);
}

TEST(TargetDatabase, KeepsTheAspectRatioAndPhysicalSizeOfEachTarget) {
    auto built = TargetDatabase::build({testing::proceduralCard(0), testing::proceduralPage(0)});
    ASSERT_TRUE(built) << built.error().message;
    const TargetDatabase& database = built.value();
    ASSERT_EQ(database.size(), 2u);
    EXPECT_NEAR(database.target(0).heightOverWidth, 880.0 / 630.0, 1e-9);
    EXPECT_NEAR(database.target(0).heightMetres, 0.063 * 880.0 / 630.0, 1e-9);
    EXPECT_NEAR(database.target(1).heightOverWidth, 1188.0 / 840.0, 1e-9);
    EXPECT_EQ(database.find("Page_00"), std::optional<std::size_t>(1));
    EXPECT_FALSE(database.find("Page_99").has_value());
}

TEST(TargetDatabase, RefusesPoorTargetsDuplicateNamesAndMissingWidths) {
    const PrintedTarget blank{"Blank", testing::makeBlankPicture(), 0.063};
    const auto poor = TargetDatabase::build({testing::proceduralCard(0), blank});
    ASSERT_FALSE(poor);
    EXPECT_NE(poor.error().message.find("Blank"), std::string::npos);

    EXPECT_FALSE(TargetDatabase::build({testing::proceduralCard(0), testing::proceduralCard(0)}));
    PrintedTarget noWidth = testing::proceduralCard(1);
    noWidth.widthMetres = 0.0;
    EXPECT_FALSE(TargetDatabase::build({noWidth}));
}

TEST(TargetDatabase, CanKeepPoorTargetsWhenAskedWithTheirRating) {
    TargetDatabaseConfig config;
    config.rejectPoorTargets = false;
    const auto built = TargetDatabase::build({{"Logo", testing::makeLowTexturePicture(2), 0.063}}, config);
    ASSERT_TRUE(built) << built.error().message;
    EXPECT_FALSE(built.value().target(0).rating.passes);
    // A blank picture has nothing to track at all, whatever the setting.
    EXPECT_FALSE(TargetDatabase::build({{"Blank", testing::makeBlankPicture(), 0.063}}, config));
}

TEST(TargetDatabase, LoadingAMissingPictureReportsThePath) {
    const auto loaded = loadPrintedTarget("/nonexistent/card.png", "Card", 0.063);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().message.find("/nonexistent/card.png"), std::string::npos);
}

}  // namespace
}  // namespace brindle::vision
