/*
 * Builds hash tables over packed binary descriptors and answers nearest-neighbour queries from
 * them. The constructor chooses the bits each table samples, then sorts row numbers into buckets;
 * `match` forms the same keys for a query and scans one bucket per table. Both go through `key`,
 * so the sampled bits must not change once the buckets are filled. A default-constructed index has
 * no tables and leaves each result at its defaults.
 */
#include "vision/descriptor_index.hpp"

#include <algorithm>
#include <numeric>
#include <random>
#include <utility>

namespace brindle::vision {

DescriptorIndex::DescriptorIndex(const cv::Mat& descriptors, const std::vector<int>& labels,
                                 const DescriptorIndexConfig& config) {
    std::vector<PackedDescriptor> stored = packDescriptors(descriptors);
    // A label count that differs from the row count gives an empty index; the labels are dropped
    // below as well, so a row number fits both arrays.
    if (stored.size() != labels.size()) stored.clear();
    const int tables = std::max(1, config.tables);
    // With 12 tables the limit is min(24, 256 / 12) = 21 bits. The default 13 passes and uses 156
    // of the 256 shuffled positions, so no bit serves two tables.
    keyBits_ = std::clamp(config.keyBits, 1, std::min(24, 256 / tables));
    // A fixed shuffle, so the index (and everything found through it) is the same on every run.
    std::vector<std::uint16_t> order(256);
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937(20240601u));
    bits_.assign(order.begin(), order.begin() + tables * keyBits_);

    tables_ = static_cast<std::size_t>(tables);
    descriptors_ = std::move(stored);
    labels_.assign(labels.begin(), labels.end());
    if (labels_.size() != descriptors_.size()) labels_.clear();

    const std::size_t rows = descriptors_.size();
    const std::size_t buckets = std::size_t{1} << keyBits_;
    bucketStart_.assign(tables_ * (buckets + 1), 0);
    members_.resize(tables_ * rows);
    std::vector<std::uint32_t> keys(rows);
    for (std::size_t t = 0; t < tables_; ++t) {
        std::uint32_t* start = bucketStart_.data() + t * (buckets + 1);
        // Each row sits in exactly one bucket per table, so table t's share of `members_` begins
        // at t * rows.
        start[0] = static_cast<std::uint32_t>(t * rows);
        for (std::size_t i = 0; i < rows; ++i) {
            keys[i] = key(descriptors_[i], t);
            // Counting one slot ahead lets the running sum turn counts into start offsets: in
            // table 0, counts 2, 0, 1 become 0, 2, 2, 3.
            ++start[keys[i] + 1];
        }
        std::partial_sum(start, start + buckets + 1, start);
        // A copy serves as the write cursors, because `match` needs the original offsets.
        std::vector<std::uint32_t> fill(start, start + buckets);
        for (std::size_t i = 0; i < rows; ++i) members_[fill[keys[i]]++] = static_cast<std::uint32_t>(i);
    }
}

std::uint32_t DescriptorIndex::key(const PackedDescriptor& d, std::size_t table) const {
    std::uint32_t k = 0;
    const std::uint16_t* bit = bits_.data() + table * static_cast<std::size_t>(keyBits_);
    // Sampled bit b becomes key bit b; position 70, for instance, is read from word 1, bit 6.
    for (int b = 0; b < keyBits_; ++b)
        k |= static_cast<std::uint32_t>((d.word[bit[b] >> 6] >> (bit[b] & 63)) & 1u) << b;
    return k;
}

std::vector<IndexMatch> DescriptorIndex::match(const cv::Mat& queries) const {
    const std::vector<PackedDescriptor> packed = packDescriptors(queries);
    std::vector<IndexMatch> result(static_cast<std::size_t>(queries.rows));
    const std::size_t buckets = std::size_t{1} << keyBits_;
    // The buckets are scattered over a large table, so waiting for memory is the main cost: the
    // buckets of the next query are looked up while this one is scanned, and a query's candidates
    // are all requested before any is read.
    std::vector<std::uint32_t> keys(2 * tables_);
    auto lookUp = [&](std::size_t q, std::uint32_t* out) {
        for (std::size_t t = 0; t < tables_; ++t) {
            // This is a position in `bucketStart_`, not the bare key, so the entry after it is the
            // bucket's end.
            out[t] = static_cast<std::uint32_t>(t * (buckets + 1)) + key(packed[q], t);
            __builtin_prefetch(&bucketStart_[out[t]]);
        }
    };
    if (!packed.empty()) lookUp(0, keys.data());
    for (std::size_t q = 0; q < packed.size(); ++q) {
        // Two sets of keys alternate by parity: the previous turn filled this one, or the call
        // before the loop for query 0.
        const std::uint32_t* own = keys.data() + (q % 2) * tables_;
        if (q + 1 < packed.size()) lookUp(q + 1, keys.data() + ((q + 1) % 2) * tables_);
        for (std::size_t t = 0; t < tables_; ++t)
            for (std::uint32_t m = bucketStart_[own[t]]; m != bucketStart_[own[t] + 1]; ++m)
                __builtin_prefetch(&descriptors_[members_[m]]);
        IndexMatch& out = result[q];
        int bestLabel = -1;
        for (std::size_t t = 0; t < tables_; ++t) {
            // A row can share a key in several tables and be met again; the strict comparisons
            // then change nothing.
            for (std::uint32_t m = bucketStart_[own[t]]; m != bucketStart_[own[t] + 1]; ++m) {
                const std::uint32_t row = members_[m];
                const int d = hammingDistance(packed[q], descriptors_[row]);
                const int label = labels_[row];
                // If label A is seen at 40 and then B at 30, the result is 30 with 40 for the
                // other label; a later A at 35 lowers that to 35.
                if (d < out.distance) {
                    // The previous best becomes the nearest of another label whenever the label
                    // changes: nothing else seen so far is closer.
                    if (label != bestLabel) out.otherLabelDistance = out.distance;
                    out.distance = d;
                    out.index = static_cast<int>(row);
                    bestLabel = label;
                } else if (label != bestLabel && d < out.otherLabelDistance) {
                    out.otherLabelDistance = d;
                }
            }
        }
    }
    return result;
}

}  // namespace brindle::vision
