// Bounds applied to every archive that is read, so that a hostile or damaged download cannot
// exhaust memory or time. The defaults fit language packs and stories with room to spare.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brindle::bundle {

struct BundleLimits {
    std::uint64_t maxArchiveBytes = 1ull << 30;   // size of the archive file itself
    std::size_t maxEntries = 4096;                // archive entries, manifest included
    std::size_t maxObjects = 1024;                // objects named in the manifest
    std::uint64_t maxEntryBytes = 256ull << 20;   // uncompressed size of one entry
    std::uint64_t maxTotalBytes = 1ull << 30;     // uncompressed size of all entries
    std::uint64_t maxManifestBytes = 4ull << 20;  // uncompressed size of manifest.json
    std::size_t maxNameLength = 255;              // bytes in an entry or object name
    // Deflate reaches about 1000:1 on pathological input; real content stays far below 100:1.
    // Tiny entries are exempt because a few bytes of JSON can compress well without harm.
    double maxCompressionRatio = 200.0;
    std::uint64_t ratioCheckMinBytes = 1ull << 20;
};

}  // namespace brindle::bundle
