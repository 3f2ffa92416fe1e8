// Approximate nearest neighbours of binary descriptors among very many (every feature of every
// target), by locality-sensitive hashing on sampled bits.
//
// Each of a few tables keys every stored descriptor by a fixed sample of its bits (different bits in
// every table). A query is compared only with the descriptors that share its key in some table.
// Two descriptors a few dozen bits apart agree on a short key with fair odds, so across the tables
// a close neighbour is found most of the time, at a small fraction of the brute-force cost; far
// descriptors seldom collide, which is what keeps it cheap.
//
// Every stored descriptor carries a label (its target); besides the nearest neighbour a query gets
// the distance to the nearest one with a different label, for a ratio test between targets.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "vision/hamming_matcher.hpp"

namespace brindle::vision {

struct DescriptorIndexConfig {
    int tables = 12;
    int keyBits = 13;  // tables * keyBits must not exceed 256
};

struct IndexMatch {
    int index = -1;  // of the nearest stored descriptor; -1 when no descriptor shares a key
    int distance = 257;
    int otherLabelDistance = 257;  // to the nearest stored descriptor with another label
};

class DescriptorIndex {
  public:
    DescriptorIndex() = default;
    // `descriptors`: CV_8UC1, 32 columns, one row per descriptor; `labels`: one per row.
    DescriptorIndex(const cv::Mat& descriptors, const std::vector<int>& labels,
                    const DescriptorIndexConfig& config = {});

    std::vector<IndexMatch> match(const cv::Mat& queries) const;

  private:
    std::uint32_t key(const PackedDescriptor& d, std::size_t table) const;

    int keyBits_ = 0;
    std::size_t tables_ = 0;
    std::vector<std::uint16_t> bits_;  // keyBits_ bit positions per table
    // The stored descriptors and their labels, once each.
    std::vector<PackedDescriptor> descriptors_;
    std::vector<std::int32_t> labels_;
    // Every table's buckets in one array of row numbers, table after table: bucket k of table t
    // lists members_[bucketStart_[t * (buckets + 1) + k]] up to the next offset. A row number rather
    // than a copy of the descriptor per table keeps a large index at about a fifth of the size; a
    // query asks for all its candidates' descriptors before it reads any, so the jumps cost little.
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint32_t> members_;
};

}  // namespace brindle::vision
