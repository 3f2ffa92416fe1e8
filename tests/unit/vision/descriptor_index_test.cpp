/*
 * Checks nearest-neighbour search over binary descriptors against answers known by construction.
 * Queries are stored rows with a chosen number of bits inverted, so the expected distance is that
 * number. Besides the best match, the tests look at the distance to the nearest descriptor with a
 * different label, and at inputs that can match nothing.
 */
#include "vision/descriptor_index.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace brindle::vision {
namespace {

// Each row is 32 bytes, or 256 bits. The upper bound of the fill is exclusive, so bytes range over
// 0 to 255, and a fixed seed repeats the same rows on every run.
cv::Mat randomDescriptors(int rows, unsigned seed) {
    cv::Mat descriptors(rows, 32, CV_8UC1);
    cv::RNG(seed).fill(descriptors, cv::RNG::UNIFORM, 0, 256);
    return descriptors;
}

// `row` with its first `bits` bits inverted.
cv::Mat flipped(const cv::Mat& row, int bits) {
    cv::Mat out = row.clone();
    // Bits are counted from the lowest of each byte: 20 inverts all of bytes 0 and 1 and the low
    // four bits of byte 2.
    for (int b = 0; b < bits; ++b) out.at<uchar>(0, b / 8) ^= static_cast<uchar>(1u << (b % 8));
    return out;
}

TEST(DescriptorIndex, FindsStoredDescriptorsAndTheirNearNeighbours) {
    const cv::Mat stored = randomDescriptors(3000, 11);
    std::vector<int> labels;
    for (int i = 0; i < stored.rows; ++i) labels.push_back(i % 20);
    const DescriptorIndex index(stored, labels);
    for (const int bits : {0, 8, 20}) {
        cv::Mat queries;
        // Query q comes from row 60 q, which is how the expected index is worked out below.
        for (int i = 0; i < stored.rows; i += 60) queries.push_back(flipped(stored.row(i), bits));
        const std::vector<IndexMatch> matches = index.match(queries);
        ASSERT_EQ(matches.size(), static_cast<std::size_t>(queries.rows));
        for (std::size_t q = 0; q < matches.size(); ++q) {
            EXPECT_EQ(matches[q].index, static_cast<int>(q) * 60) << bits << " bits flipped";
            EXPECT_EQ(matches[q].distance, bits);
            // Random descriptors lie about 128 bits apart, far beyond the flipped ones.
            EXPECT_GT(matches[q].otherLabelDistance, matches[q].distance + 30);
        }
    }
}

TEST(DescriptorIndex, ReportsTheNearestDescriptorOfAnotherLabel) {
    const cv::Mat base = randomDescriptors(1, 5);
    cv::Mat stored;
    stored.push_back(base);              // label 0, the query itself
    stored.push_back(flipped(base, 2));  // label 0 again: not "another label"
    stored.push_back(flipped(base, 6));  // label 1
    stored.push_back(randomDescriptors(200, 6));
    std::vector<int> labels{0, 0, 1};
    // The 200 random rows get label 2. The row 2 bits away shares the best match's label and is
    // passed over, so the answer is the 6 of label 1.
    labels.resize(static_cast<std::size_t>(stored.rows), 2);
    const std::vector<IndexMatch> matches = DescriptorIndex(stored, labels).match(base);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].index, 0);
    EXPECT_EQ(matches[0].distance, 0);
    EXPECT_EQ(matches[0].otherLabelDistance, 6);
}

TEST(DescriptorIndex, MatchesNothingInAnEmptyIndexOrForMalformedQueries) {
    const DescriptorIndex empty(cv::Mat(), {});
    const std::vector<IndexMatch> none = empty.match(randomDescriptors(3, 1));
    ASSERT_EQ(none.size(), 3u);
    // Queries without a match still get an entry, with index -1, so results stay aligned with the
    // query rows.
    for (const IndexMatch& m : none) EXPECT_EQ(m.index, -1);

    const DescriptorIndex index(randomDescriptors(10, 2), std::vector<int>(10, 0));
    const std::vector<IndexMatch> wrongWidth = index.match(cv::Mat(2, 16, CV_8UC1, cv::Scalar(0)));
    ASSERT_EQ(wrongWidth.size(), 2u);
    for (const IndexMatch& m : wrongWidth) EXPECT_EQ(m.index, -1);
}

}  // namespace
}  // namespace brindle::vision
