/*
 * Packs both matrices into 64-bit words and compares each query row with the train rows, keeping
 * the best and the runner-up.
 */
#include "vision/hamming_matcher.hpp"

#include <cstring>

namespace brindle::vision {

std::vector<PackedDescriptor> packDescriptors(const cv::Mat& rows) {
    std::vector<PackedDescriptor> packed(static_cast<std::size_t>(rows.rows));
    if (rows.cols != 32 || rows.type() != CV_8UC1) return {};
    for (int r = 0; r < rows.rows; ++r)
        std::memcpy(packed[static_cast<std::size_t>(r)].word, rows.ptr(r), 32);
    return packed;
}

std::vector<NearestTwo> nearestTwo(const cv::Mat& query, const cv::Mat& train) {
    std::vector<NearestTwo> result(static_cast<std::size_t>(query.rows));
    const std::vector<PackedDescriptor> q = packDescriptors(query);
    const std::vector<PackedDescriptor> t = packDescriptors(train);
    // An empty or wrongly shaped matrix leaves each entry at index -1 and distance 257, one above
    // the largest possible 256.
    if (q.empty() || t.empty()) return result;
    for (std::size_t i = 0; i < q.size(); ++i) {
        NearestTwo& out = result[i];
        for (std::size_t j = 0; j < t.size(); ++j) {
            const int d = hammingDistance(q[i], t[j]);
            if (d < out.best) {
                // The old best becomes the runner-up: distances 40, 30, 35 end as best 30, second
                // 35.
                out.second = out.best;
                out.best = d;
                out.bestIndex = static_cast<int>(j);
            } else if (d < out.second) {
                out.second = d;
            }
        }
    }
    return result;
}

}  // namespace brindle::vision
