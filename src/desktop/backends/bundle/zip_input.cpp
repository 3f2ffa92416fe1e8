/*
 * Unpacks a whole zip archive, from a file or from memory, into a list of named byte vectors.
 * readZipFile and readZipBytes each cap the archive size, open it with libzip and pass it to
 * readOpenArchive, where an EntryReader goes through the entries in index order. Each entry's
 * directory record is checked against the limits before its content is inflated. The first fault
 * refuses the whole archive, so callers get all the file entries or none.
 */
#include "zip_input.hpp"

#include <zip.h>

#include <memory>
#include <set>
#include <system_error>

#include "entry_name.hpp"

namespace brindle::bundle {
namespace {

// zip_discard frees the archive without writing anything and cannot fail, whereas zip_close can
// fail and leave it open.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// Closes the entry on each way out of readEntry, early failures included.
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The message belongs to `error` and goes away with zip_error_fini, so it is copied first.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

class EntryReader {
  public:
    EntryReader(zip_t* archive, std::string_view label, const BundleLimits& limits)
        : archive_(archive), label_(label), limits_(limits) {}

    Result<std::vector<ZipEntry>, BundleError> readAll() {
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        // Tested before the cast below, which would turn a negative count into a huge one.
        if (count < 0) return fail("", "cannot count the entries");
        if (static_cast<std::uint64_t>(count) > limits_.maxEntries)
            return fail("", "has " + std::to_string(count) + " entries, more than the limit of " +
                                std::to_string(limits_.maxEntries));
        std::vector<ZipEntry> entries;
        std::set<std::string, std::less<>> names;
        std::uint64_t total = 0;
        for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            // libzip marks the fields it filled in `valid`, so a field is used only after its bit
            // has been tested.
            if (zip_stat_index(archive_, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0)
                return fail("", "cannot read the directory record of entry " + std::to_string(index));
            std::string name = stat.name;
            const bool isDirectory = !name.empty() && name.back() == '/';
            // A trailing slash marks a directory and is cut off for the check, which would
            // otherwise refuse "clips/" for its empty last segment. Only one slash is cut, so
            // "clips//" still fails.
            const std::string checkedName = isDirectory ? name.substr(0, name.size() - 1) : name;
            if (Status<> named = checkEntryName(checkedName, limits_.maxNameLength); !named)
                return fail(name, named.error().message);
            if (!names.insert(name).second) return fail(name, "appears twice in the archive");
            if ((stat.valid & ZIP_STAT_SIZE) == 0 || (stat.valid & ZIP_STAT_COMP_SIZE) == 0)
                return fail(name, "has no recorded size");
            if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE)
                return fail(name, "is encrypted");
            if (isDirectory) {
                if (stat.size != 0) return fail(name, "is a directory entry with content");
                // Directories are checked but not returned. They still count towards maxEntries.
                continue;
            }
            if (Status<> sized = checkSize(name, stat); !sized) return fail(name, sized.error().message);
            total += stat.size;
            // The total uses declared sizes and is tested before inflating, so an entry that
            // breaks the limit is never unpacked. readEntry then holds the content to its declared
            // size.
            if (total > limits_.maxTotalBytes)
                return fail(name, "takes the uncompressed total over the limit of " +
                                      std::to_string(limits_.maxTotalBytes) + " bytes");
            auto bytes = readEntry(index, name, stat.size);
            if (!bytes) return bytes.error();
            entries.push_back(ZipEntry{std::move(name), stat.comp_size, std::move(bytes).value()});
        }
        return entries;
    }

  private:
    BundleError fail(const std::string& entry, const std::string& message) const {
        return BundleError{std::string(label_), entry, message};
    }

    Status<> checkSize(const std::string& name, const zip_stat_t& stat) const {
        // The manifest has its own limit, the same one ManifestParser applies to its text.
        const std::uint64_t limit =
            name == "manifest.json" ? limits_.maxManifestBytes : limits_.maxEntryBytes;
        if (stat.size > limit)
            return Error{"is " + std::to_string(stat.size) + " bytes uncompressed, over the limit of " +
                         std::to_string(limit)};
        // Entries below ratioCheckMinBytes skip the ratio test. Multiplying avoids a division by a
        // compressed size of zero. If the ratio limit were 100, 10 compressed bytes could inflate
        // to 1000 but not to 1001.
        if (stat.size >= limits_.ratioCheckMinBytes &&
            static_cast<double>(stat.size) >
                limits_.maxCompressionRatio * static_cast<double>(stat.comp_size))
            return Error{"inflates " + std::to_string(stat.comp_size) + " bytes to " +
                         std::to_string(stat.size) + ", over the compression ratio limit"};
        return {};
    }

    Result<std::vector<std::uint8_t>, BundleError> readEntry(zip_uint64_t index, const std::string& name,
                                                             std::uint64_t size) const {
        EntryPtr file(zip_fopen_index(archive_, index, 0));
        if (!file) return fail(name, std::string("cannot be opened: ") + zip_strerror(archive_));
        // One byte more than declared, so that an entry inflating past its size is caught.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
        std::uint64_t filled = 0;
        while (filled < bytes.size()) {
            // zip_fread may return less than asked for, so the loop goes on until the buffer is
            // full or 0 marks the end. The spare byte also makes it read on to the end of the
            // data, where libzip compares the checksum and reports a mismatch as a negative
            // result.
            const zip_int64_t got = zip_fread(file.get(), bytes.data() + filled, bytes.size() - filled);
            if (got < 0) return fail(name, std::string("is damaged: ") + zip_file_strerror(file.get()));
            if (got == 0) break;
            filled += static_cast<std::uint64_t>(got);
        }
        // For a declared size of 5 the buffer has 6 bytes: 5 filled is right, 6 means the content
        // runs on and 4 means it ended early.
        if (filled != size)
            return fail(name, "holds " + std::string(filled > size ? "more" : "fewer") +
                                  " bytes than its directory record says");
        bytes.resize(static_cast<std::size_t>(size));
        return bytes;
    }

    // Borrowed: readOpenArchive holds the owning pointer for as long as the reader is in use.
    zip_t* archive_;
    std::string_view label_;
    const BundleLimits& limits_;
};

// Takes ownership, so the archive is closed on return. The entries hold their own bytes and do not
// depend on it.
Result<std::vector<ZipEntry>, BundleError> readOpenArchive(ArchivePtr archive, std::string_view label,
                                                           const BundleLimits& limits) {
    return EntryReader(archive.get(), label, limits).readAll();
}

}  // namespace

Result<std::vector<ZipEntry>, BundleError> readZipFile(const std::filesystem::path& path,
                                                       std::string_view label, const BundleLimits& limits) {
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(path, error);
    if (error) return BundleError{std::string(label), "", "cannot be read: " + error.message()};
    if (fileSize > limits.maxArchiveBytes)
        return BundleError{std::string(label), "", "archive is larger than the limit"};
    int code = 0;
    // ZIP_CHECKCONS has libzip run extra consistency checks and fail the open if the archive does
    // not pass them.
    ArchivePtr archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive)
        return BundleError{std::string(label), "", "is not a readable zip archive: " + zipErrorText(code)};
    return readOpenArchive(std::move(archive), label, limits);
}

Result<std::vector<ZipEntry>, BundleError> readZipBytes(std::span<const std::uint8_t> bytes,
                                                        std::string_view label, const BundleLimits& limits) {
    if (bytes.size() > limits.maxArchiveBytes)
        return BundleError{std::string(label), "", "archive is larger than the limit"};
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It stays the caller's and must remain valid until
    // the archive is closed, which happens before this function returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return BundleError{std::string(label), "", "cannot be read from memory: " + text};
    }
    ArchivePtr archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        // zip_open_from_source takes over the source only on success, so after a failure it still
        // has to be freed here. Once the open succeeds the archive releases it, and freeing it
        // again would be a double free.
        zip_source_free(source);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return BundleError{std::string(label), "", "is not a readable zip archive: " + text};
    }
    zip_error_fini(&error);
    return readOpenArchive(std::move(archive), label, limits);
}

}  // namespace brindle::bundle
