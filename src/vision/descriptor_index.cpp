#include "vision/descriptor_index.hpp"

#include <algorithm>
#include <numeric>
#include <random>

namespace brindle::vision {

DescriptorIndex::DescriptorIndex(const cv::Mat& descriptors, const std::vector<int>& labels,
                                 const DescriptorIndexConfig& config) {
    std::vector<PackedDescriptor> stored = packDescriptors(descriptors);
    if (stored.size() != labels.size()) stored.clear();
    const int tables = std::max(1, config.tables);
    keyBits_ = std::clamp(config.keyBits, 1, std::min(24, 256 / tables));
    // A fixed shuffle, so the index (and everything found through it) is the same on every run.
    std::vector<std::uint16_t> order(256);
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937(20240601u));
    bits_.assign(order.begin(), order.begin() + tables * keyBits_);

    const std::size_t buckets = std::size_t{1} << keyBits_;
    bucketStart_.assign(static_cast<std::size_t>(tables), std::vector<std::uint32_t>(buckets + 1, 0));
    entries_.assign(static_cast<std::size_t>(tables), std::vector<Entry>(stored.size()));
    std::vector<std::uint32_t> keys(stored.size());
    for (std::size_t t = 0; t < static_cast<std::size_t>(tables); ++t) {
        std::vector<std::uint32_t>& start = bucketStart_[t];
        for (std::size_t i = 0; i < stored.size(); ++i) {
            keys[i] = key(stored[i], t);
            ++start[keys[i] + 1];
        }
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < stored.size(); ++i)
            entries_[t][fill[keys[i]]++] = Entry{stored[i], static_cast<std::int32_t>(i), labels[i]};
    }
}

std::uint32_t DescriptorIndex::key(const PackedDescriptor& d, std::size_t table) const {
    std::uint32_t k = 0;
    const std::uint16_t* bit = bits_.data() + table * static_cast<std::size_t>(keyBits_);
    for (int b = 0; b < keyBits_; ++b)
        k |= static_cast<std::uint32_t>((d.word[bit[b] >> 6] >> (bit[b] & 63)) & 1u) << b;
    return k;
}

std::vector<IndexMatch> DescriptorIndex::match(const cv::Mat& queries) const {
    const std::vector<PackedDescriptor> packed = packDescriptors(queries);
    std::vector<IndexMatch> result(static_cast<std::size_t>(queries.rows));
    const std::size_t tables = entries_.size();
    // The buckets are scattered over a large table, so waiting for memory is the main cost: the
    // buckets of the next query are looked up while this one is scanned, and a query's buckets are
    // all requested before any is read.
    std::vector<std::uint32_t> keys(2 * tables);
    auto lookUp = [&](std::size_t q, std::uint32_t* out) {
        for (std::size_t t = 0; t < tables; ++t) {
            out[t] = key(packed[q], t);
            __builtin_prefetch(&bucketStart_[t][out[t]]);
        }
    };
    if (!packed.empty()) lookUp(0, keys.data());
    std::vector<const Entry*> begin(tables), end(tables);
    for (std::size_t q = 0; q < packed.size(); ++q) {
        const std::uint32_t* own = keys.data() + (q % 2) * tables;
        if (q + 1 < packed.size()) lookUp(q + 1, keys.data() + ((q + 1) % 2) * tables);
        for (std::size_t t = 0; t < tables; ++t) {
            begin[t] = entries_[t].data() + bucketStart_[t][own[t]];
            end[t] = entries_[t].data() + bucketStart_[t][own[t] + 1];
            __builtin_prefetch(begin[t]);
        }
        IndexMatch& out = result[q];
        int bestLabel = -1;
        for (std::size_t t = 0; t < tables; ++t) {
            for (const Entry* e = begin[t]; e != end[t]; ++e) {
                const int d = hammingDistance(packed[q], e->descriptor);
                const int label = e->label;
                if (d < out.distance) {
                    // The previous best becomes the nearest of another label whenever the label
                    // changes: nothing else seen so far is closer.
                    if (label != bestLabel) out.otherLabelDistance = out.distance;
                    out.distance = d;
                    out.index = e->index;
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
