// The content's target database as a file in StreamingAssets: written by the content build, read
// at every start so tracking begins without describing a single picture.
//
// The file is checked against a fingerprint of its sources: the bytes of content.json and, for
// every card and page it lists, the picture's path, its size and a hash of its first and last
// 16 KiB (a changed PNG changes its compressed tail, and reading two slices of each picture keeps
// the check to a few milliseconds). A missing, stale or damaged file is rebuilt from the pictures,
// with a line saying why, and written back when the folder allows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "vision/target_database.hpp"

namespace brindle::tracking {

std::filesystem::path targetDatabasePath(const std::filesystem::path& streamingAssets);

// The fingerprint of the content's cards and pages (coloured pages are no targets and do not
// count); fails when a listed card or page cannot be read.
Result<std::uint64_t> contentFingerprint(const std::filesystem::path& streamingAssets,
                                         const std::vector<ContentPicture>& pictures);

// The database of the content's cards and pages, as every start uses it: a picture that rates
// poorly stays in it (its rating says so) instead of stopping the others.
Result<vision::TargetDatabase> buildContentDatabase(const ContentTargets& content);

// The content build's step: describes every card and page and writes the file.
Status<> writeContentDatabase(const std::filesystem::path& streamingAssets);

struct LoadedDatabase {
    std::shared_ptr<const vision::TargetDatabase> database;
    bool rebuilt = false;            // the file could not be used
    std::vector<std::string> notes;  // why it was rebuilt, and whether writing it back failed
};

// The database from the file, or rebuilt from the pictures when the file cannot be used.
Result<LoadedDatabase> loadContentDatabase(const std::filesystem::path& streamingAssets);

}  // namespace brindle::tracking
