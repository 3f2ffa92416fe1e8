/*
 * Checks which pictures make good targets and how a database is built from them. Ratings are first
 * tried directly on procedural pictures, then through TargetDatabase::build, which answers a poor
 * picture, a repeated name or a zero width with an error in place of a database. The test of
 * shared features builds the same two half-identical cards twice, once keeping everything as a
 * baseline, and compares what is left.
 */
#include "vision/target_database.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "vision/hamming_matcher.hpp"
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
    // Only the card's top left 160 by 220 pixels are copied, a quarter of each side and about 6%
    // of its area. copyTo writes into the picture itself because the destination is a view of the
    // same size; with another size it would allocate a new image and leave the picture blank.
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
    // The height follows from the width and the picture's shape: 0.063 * 880 / 630 = 0.088 m.
    EXPECT_NEAR(database.target(0).heightMetres, 0.063 * 880.0 / 630.0, 1e-9);
    EXPECT_NEAR(database.target(1).heightOverWidth, 1188.0 / 840.0, 1e-9);
    EXPECT_EQ(database.find("Page_00"), std::optional<std::size_t>(1));
    EXPECT_FALSE(database.find("Page_99").has_value());
}

TEST(TargetDatabase, RefusesPoorTargetsDuplicateNamesAndMissingWidths) {
    const PrintedTarget blank{"Blank", testing::makeBlankPicture(), 0.063};
    const auto poor = TargetDatabase::build({testing::proceduralCard(0), blank});
    ASSERT_FALSE(poor);
    // The good card comes first in the list, so the error must name the target that failed, not
    // just the first one.
    EXPECT_NE(poor.error().message.find("Blank"), std::string::npos);

    EXPECT_FALSE(TargetDatabase::build({testing::proceduralCard(0), testing::proceduralCard(0)}));
    PrintedTarget noWidth = testing::proceduralCard(1);
    // Only the width of this card is changed, so the zero is what build has to refuse.
    noWidth.widthMetres = 0.0;
    EXPECT_FALSE(TargetDatabase::build({noWidth}));
}

TEST(TargetDatabase, CanKeepPoorTargetsWhenAskedWithTheirRating) {
    TargetDatabaseConfig config;
    // A failing rating then no longer stops the build, but it stays on the target, where a caller
    // can still read it.
    config.rejectPoorTargets = false;
    const auto built = TargetDatabase::build({{"Logo", testing::makeLowTexturePicture(2), 0.063}}, config);
    ASSERT_TRUE(built) << built.error().message;
    EXPECT_FALSE(built.value().target(0).rating.passes);
    // A blank picture has nothing to track at all, whatever the setting.
    EXPECT_FALSE(TargetDatabase::build({{"Blank", testing::makeBlankPicture(), 0.063}}, config));
}

// Two cards printed with the same top half: the features there could only ever vote for the wrong
// one of them, so the database keeps (nearly) none of them and fills the cards' budgets elsewhere.
TEST(TargetDatabase, LeavesOutFeaturesTwoTargetsShare) {
    cv::Mat shared = testing::makeCardPicture(6);
    // B is card 6 with its upper 440 rows overwritten by those of card 5, so A and B are equal
    // pixel for pixel there and differ below.
    testing::makeCardPicture(5).rowRange(0, 440).copyTo(shared.rowRange(0, 440));
    const std::vector<PrintedTarget> cards{{"A", testing::makeCardPicture(5), 0.063}, {"B", shared, 0.063}};
    // Counts the nearest matches between the two cards' descriptors that differ in at most 24
    // bits.
    const auto twinsOf = [](const TargetDatabase& database) {
        const std::vector<NearestTwo> nearest =
            nearestTwo(database.target(0).features.descriptors, database.target(1).features.descriptors);
        return std::count_if(nearest.begin(), nearest.end(),
                             [](const NearestTwo& n) { return n.best <= 24; });
    };
    TargetDatabaseConfig keepAll;
    // A Hamming distance is never negative, so no pair of features can come within a limit of -1
    // and none counts as shared.
    keepAll.sharedFeatureBits = -1;
    const auto all = TargetDatabase::build(cards, keepAll);
    const auto distinct = TargetDatabase::build(cards);
    ASSERT_TRUE(all && distinct);
    EXPECT_GE(twinsOf(all.value()), 40);
    // The check for at least 40 twins gives this limit its meaning: 40 / 20 allows 2, while a
    // baseline under 20 would allow none.
    EXPECT_LE(twinsOf(distinct.value()), twinsOf(all.value()) / 20);
    for (std::size_t t = 0; t < 2; ++t) {
        const auto& features = distinct.value().target(t).features.keypoints;
        // The budget went to the halves that differ.
        EXPECT_GE(features.size(), all.value().target(t).features.keypoints.size() * 3 / 4);
        // Keypoints lie in the reference picture's own pixels, so the half that differs starts at
        // half the reference height, not at row 440 of the printed picture.
        const auto below = std::count_if(features.begin(), features.end(), [&](const cv::KeyPoint& k) {
            return k.pt.y > distinct.value().target(t).referenceSize().height / 2;
        });
        // An even spread would put about half of the features below. More than six tenths are
        // asked for: of 500 features, at least 301.
        EXPECT_GT(below, static_cast<long>(features.size() * 6 / 10));
    }
}

TEST(TargetDatabase, LoadingAMissingPictureReportsThePath) {
    const auto loaded = loadPrintedTarget("/nonexistent/card.png", "Card", 0.063);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().message.find("/nonexistent/card.png"), std::string::npos);
}

}  // namespace
}  // namespace brindle::vision
