#include "vision/orb_features.hpp"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace brindle::vision {
namespace {

// The finer level's region: half the frame each way, the middle every other frame, the eight other
// places in between; over sixteen frames every card up to a quarter of the frame each way lies whole
// in some region.
TEST(FrameFeatureExtractor, TheFinerRegionVisitsTheMiddleEveryOtherFrameAndCoversEverySmallCard) {
    for (const cv::Size frame : {cv::Size(640, 480), cv::Size(640, 360), cv::Size(801, 599)}) {
        const cv::Rect whole(cv::Point(0, 0), frame);
        const cv::Rect middle(frame.width / 4, frame.height / 4, frame.width / 2, frame.height / 2);
        std::set<std::pair<int, int>> places;
        std::vector<cv::Rect> regions;
        for (std::int64_t n = 0; n < 16; ++n) {
            const cv::Rect region = FrameFeatureExtractor::finerRegion(frame, n);
            EXPECT_EQ(region.size(), cv::Size(frame.width / 2, frame.height / 2));
            EXPECT_EQ(region & whole, region) << n;
            if (n % 2 == 0) {
                EXPECT_EQ(region, middle) << n;
            }
            places.insert({region.x, region.y});
            regions.push_back(region);
        }
        EXPECT_EQ(places.size(), 9u) << frame;
        const cv::Size card(frame.width / 4, frame.height / 4);
        for (int y = 0; y + card.height <= frame.height; y += 7)
            for (int x = 0; x + card.width <= frame.width; x += 7) {
                const cv::Rect box(cv::Point(x, y), card);
                bool inside = false;
                for (const cv::Rect& r : regions) inside = inside || (box & r) == box;
                EXPECT_TRUE(inside) << box << " in " << frame;
            }
    }
}

// Features of the finer level are in frame pixels and marked: a dot seen in the region lies where the
// frame has it, and an empty region adds nothing.
TEST(FrameFeatureExtractor, FinerFeaturesAreMarkedAndInFramePixels) {
    cv::Mat grey(240, 320, CV_8UC1, cv::Scalar(128));
    cv::RNG rng(5);
    for (int i = 0; i < 40; ++i)
        cv::rectangle(grey, cv::Rect(rng.uniform(100, 200), rng.uniform(60, 160), 6, 6),
                      cv::Scalar(rng.uniform(0, 2) * 255), cv::FILLED);
    const FrameFeatureExtractor extractor;
    const FeatureSet own = extractor.extract(grey);
    for (const cv::KeyPoint& k : own.keypoints) EXPECT_FALSE(isFinerFeature(k));
    const cv::Rect region(80, 40, 160, 160);
    const FeatureSet both = extractor.extract(grey, cv::Mat(), region);
    ASSERT_EQ(both.descriptors.rows, static_cast<int>(both.keypoints.size()));
    int finer = 0;
    for (const cv::KeyPoint& k : both.keypoints) {
        if (!isFinerFeature(k)) continue;
        ++finer;
        EXPECT_TRUE(cv::Rect2f(region).contains(k.pt)) << k.pt;
        // A corner of the squares: the frame is not flat around it.
        const cv::Point p(cvRound(k.pt.x), cvRound(k.pt.y));
        const cv::Mat around = grey(cv::Rect(p - cv::Point(4, 4), cv::Size(9, 9)));
        double low = 0.0, high = 0.0;
        cv::minMaxLoc(around, &low, &high);
        EXPECT_GT(high - low, 100.0) << k.pt;
    }
    EXPECT_GT(finer, 10);
    EXPECT_EQ(static_cast<int>(both.keypoints.size()) - finer, static_cast<int>(own.keypoints.size()));
}

}  // namespace
}  // namespace brindle::vision
