// The target database as one compact file: what building it costs (describing every picture) is
// paid once by the content build, and a start reads the result in milliseconds.
//
// The file holds, per target, its name, sizes and rating, its grey reference picture at the
// tracker's working size (the halved copies are made again on reading), the points followed while
// tracking and its features. It begins with a header: a magic, the format version, the fingerprint
// of the sources it was built from, the payload's length and a checksum of the payload.
//
// The file is untrusted input: a reader checks the header, the checksum and every count and size
// against fixed limits before it allocates, and refuses the whole file on any mismatch. A file of
// another version, or built from other sources (another fingerprint), is refused as stale so the
// caller can rebuild it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "vision/target_database.hpp"

namespace brindle::vision {

// Changes whenever the layout or the way targets are described changes, so files written by an
// older build are rebuilt rather than misread.
constexpr std::uint32_t kTargetDatabaseFileVersion = 2;

// Whether a file was refused because it is older than its sources (or the format), or because it
// is damaged or not a database file at all.
enum class DatabaseFileProblem { Missing, Stale, Damaged };

struct DatabaseFileError {
    DatabaseFileProblem problem = DatabaseFileProblem::Damaged;
    std::string message;
};

// The file's bytes for `database`, built from sources with `fingerprint`.
std::vector<std::uint8_t> encodeTargetDatabase(const TargetDatabase& database, std::uint64_t fingerprint);
Result<TargetDatabase, DatabaseFileError> decodeTargetDatabase(std::span<const std::uint8_t> bytes,
                                                               std::uint64_t expectedFingerprint);

// Writes through a temporary file and a rename, so a reader never sees half a file.
Status<> writeTargetDatabaseFile(const std::filesystem::path& path, const TargetDatabase& database,
                                 std::uint64_t fingerprint);
Result<TargetDatabase, DatabaseFileError> readTargetDatabaseFile(const std::filesystem::path& path,
                                                                 std::uint64_t expectedFingerprint);

// A fast 64-bit hash of bytes, chained through `seed`: the file's checksum, and what callers use
// to fingerprint the sources.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed = 0);

}  // namespace brindle::vision
