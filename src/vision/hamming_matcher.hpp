// Nearest neighbours of 32-byte binary descriptors under the Hamming distance. Written out here
// (four 64-bit popcounts per pair) because matching is the search's inner loop and this runs
// several times faster than the general matcher. Sources using `hammingDistance` are built with the
// processor's popcount instruction (see CMakeLists.txt).
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace brindle::vision {

struct PackedDescriptor {
    std::uint64_t word[4];
};

// The rows of a CV_8UC1 matrix of 32 columns as packed descriptors.
std::vector<PackedDescriptor> packDescriptors(const cv::Mat& rows);

inline int hammingDistance(const PackedDescriptor& a, const PackedDescriptor& b) {
    return __builtin_popcountll(a.word[0] ^ b.word[0]) + __builtin_popcountll(a.word[1] ^ b.word[1]) +
           __builtin_popcountll(a.word[2] ^ b.word[2]) + __builtin_popcountll(a.word[3] ^ b.word[3]);
}

struct NearestTwo {
    int bestIndex = -1;
    int best = 257;
    int second = 257;
};

// For each row of `query` (CV_8UC1, 32 columns) its two nearest rows of `train`, by brute force.
std::vector<NearestTwo> nearestTwo(const cv::Mat& query, const cv::Mat& train);

}  // namespace brindle::vision
