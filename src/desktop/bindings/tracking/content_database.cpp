/*
 * Keeps the target database on disk in step with the pictures it describes. Writing and loading
 * both read the index and compute a fingerprint first; the writer stores it with the database, and
 * the loader passes it to the reader as the value to expect. When the reader reports an error, the
 * loader builds the database from the pictures and tries to save it for the next start. Both ways
 * go through the same build function, so a rebuilt database has the same settings as a prepared
 * one.
 */
#include "desktop/bindings/tracking/content_database.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "vision/target_database_file.hpp"

namespace brindle::tracking {
namespace {

constexpr std::streamoff kSliceBytes = 16 * 1024;

// Hashes `bytes` bytes of `in` from `offset` into `hash`.
bool hashSlice(std::ifstream& in, std::streamoff offset, std::streamoff bytes, std::uint64_t& hash) {
    std::vector<char> buffer(static_cast<std::size_t>(bytes));
    in.seekg(offset);
    // A short read counts as a failure, so a file that shrank after its size was taken never adds
    // the buffer's leftover zeros to the hash.
    if (!in.read(buffer.data(), bytes)) return false;
    hash = vision::hashBytes(buffer.data(), buffer.size(), hash);
    return true;
}

}  // namespace

std::filesystem::path targetDatabasePath(const std::filesystem::path& streamingAssets) {
    return streamingAssets / "target_database.bin";
}

Result<std::uint64_t> contentFingerprint(const std::filesystem::path& streamingAssets,
                                         const std::vector<ContentPicture>& pictures) {
    const std::filesystem::path indexPath = streamingAssets / "content.json";
    std::ifstream index(indexPath, std::ios::binary);
    if (!index.is_open()) return Error{"cannot read " + indexPath.string()};
    const std::string text{std::istreambuf_iterator<char>(index), std::istreambuf_iterator<char>()};
    // Each later hash takes this value as its starting point, so the result depends on the order
    // of the pictures as well as on their bytes.
    std::uint64_t hash = vision::hashBytes(text.data(), text.size());
    for (const ContentPicture& picture : pictures) {
        if (picture.kind == PictureKind::ColouredPage) continue;
        // A path relative to the content folder, with forward slashes, hashes the same when the
        // folder is moved elsewhere.
        const std::string relative =
            std::filesystem::relative(picture.path, streamingAssets).generic_string();
        hash = vision::hashBytes(relative.data(), relative.size(), hash);
        std::error_code ec;
        // On failure the size is meaningless; the error code is tested below before the size is
        // used.
        const auto size = static_cast<std::streamoff>(std::filesystem::file_size(picture.path, ec));
        std::ifstream in(picture.path, std::ios::binary);
        if (ec || !in) return Error{"cannot read " + picture.path.string()};
        hash = vision::hashBytes(&size, sizeof(size), hash);
        // A file of 40000 bytes has bytes 0 to 16383 and 23616 to 39999 hashed. One of 10000 bytes
        // is shorter than a slice, so both slices cover all of it.
        const std::streamoff head = std::min(size, kSliceBytes);
        if (!hashSlice(in, 0, head, hash) || !hashSlice(in, size - std::min(size, kSliceBytes), head, hash))
            return Error{"cannot read " + picture.path.string()};
    }
    return hash;
}

Result<vision::TargetDatabase> buildContentDatabase(const ContentTargets& content) {
    vision::TargetDatabaseConfig config;
    config.rejectPoorTargets = false;
    return vision::TargetDatabase::build(content.printed(), config);
}

Status<> writeContentDatabase(const std::filesystem::path& streamingAssets) {
    auto pictures = readContentIndex(streamingAssets);
    if (!pictures) return pictures.error();
    // Taken before the pictures are loaded: if the hashed parts of one change during the build,
    // the stored fingerprint is the old one and the next start rebuilds.
    auto fingerprint = contentFingerprint(streamingAssets, pictures.value());
    if (!fingerprint) return fingerprint.error();
    auto content = loadContentTargets(streamingAssets);
    if (!content) return content.error();
    auto database = buildContentDatabase(content.value());
    if (!database) return Error{"target database: " + database.error().message};
    return vision::writeTargetDatabaseFile(targetDatabasePath(streamingAssets), database.value(),
                                           fingerprint.value());
}

Result<LoadedDatabase> loadContentDatabase(const std::filesystem::path& streamingAssets) {
    auto pictures = readContentIndex(streamingAssets);
    if (!pictures) return pictures.error();
    // An unreadable source ends the load even if the database file is intact, because there is
    // then nothing to check that file against.
    auto fingerprint = contentFingerprint(streamingAssets, pictures.value());
    if (!fingerprint) return fingerprint.error();
    const std::filesystem::path path = targetDatabasePath(streamingAssets);
    LoadedDatabase loaded;
    auto read = vision::readTargetDatabaseFile(path, fingerprint.value());
    if (read) {
        loaded.database = std::make_shared<const vision::TargetDatabase>(std::move(read).value());
        return loaded;
    }
    loaded.rebuilt = true;
    loaded.notes.push_back("target database file not used (" + read.error().message +
                           "); describing the pictures again");
    auto content = loadContentTargets(streamingAssets);
    if (!content) return content.error();
    auto built = buildContentDatabase(content.value());
    if (!built) return Error{"target database: " + built.error().message};
    // A failed write only adds a note, since the database in memory is complete. The write comes
    // before the move below, which empties the built value.
    if (Status<> written = vision::writeTargetDatabaseFile(path, built.value(), fingerprint.value());
        !written)
        loaded.notes.push_back("target database file not written: " + written.error().message);
    loaded.database = std::make_shared<const vision::TargetDatabase>(std::move(built).value());
    return loaded;
}

}  // namespace brindle::tracking
