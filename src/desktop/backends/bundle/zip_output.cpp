/*
 * Builds a zip archive in a memory buffer through libzip and returns its bytes. buildZip opens an
 * archive over a buffer source, adds the entries in order with fixed metadata, and closes it,
 * which writes the result into the buffer. readSource then copies that out. Much of the code
 * settles who frees the buffer, the archive and each entry's source on each way out.
 */
#include "zip_output.hpp"

#include <zip.h>

#include <cstdio>

namespace brindle::bundle {
namespace {

constexpr zip_uint16_t kDosTime = 0;                        // 00:00:00
// DOS dates hold years since 1980 from bit 9, the month from bit 5 and the day below: 0, 1, 1
// gives 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the earliest DOS date
// Zip keeps the Unix mode in the upper 16 bits of the external attributes, hence the shift.
constexpr zip_uint32_t kUnixRegularFile = 0100644u << 16;   // -rw-r--r--

// Copies the text before zip_error_fini, which may free the string it points to.
std::string takeErrorText(zip_error_t& error) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

Result<std::vector<std::uint8_t>, BundleError> readSource(zip_source_t* source, std::string_view label) {
    const auto fail = [&](const std::string& message) {
        return BundleError{std::string(label), "", message};
    };
    if (zip_source_open(source) < 0) return fail("cannot read back the written archive");
    std::vector<std::uint8_t> bytes;
    // Seeking to the end gives the size. A failed seek or a short read leaves `bytes` empty, which
    // is reported as an error below.
    if (zip_source_seek(source, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(source);
        if (size > 0 && zip_source_seek(source, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<std::size_t>(size));
            if (zip_source_read(source, bytes.data(), bytes.size()) != size) bytes.clear();
        }
    }
    zip_source_close(source);
    if (bytes.empty()) return fail("cannot read back the written archive");
    return bytes;
}

}  // namespace

Result<std::vector<std::uint8_t>, BundleError> buildZip(const std::vector<ZipOutputEntry>& entries,
                                                        std::string_view label) {
    const auto fail = [&](const std::string& entry, const std::string& message) {
        return BundleError{std::string(label), entry, message};
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) return fail("", "cannot create an archive in memory: " + takeErrorText(error));
    zip_t* archive = zip_open_from_source(buffer, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        // A failed open leaves the buffer with the caller; a successful one hands it to the
        // archive.
        zip_source_free(buffer);
        return fail("", "cannot create an archive in memory: " + takeErrorText(error));
    }
    zip_error_fini(&error);
    // The buffer must outlive zip_close, which writes into it.
    zip_source_keep(buffer);

    for (const ZipOutputEntry& entry : entries) {
        // The final 0 means libzip neither frees nor copies the data, so the callers' spans must
        // stay valid until zip_close.
        zip_source_t* content = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index =
            content == nullptr ? -1 : zip_file_add(archive, entry.name.c_str(), content, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive owns `content` only once zip_file_add succeeds.
            if (content != nullptr) zip_source_free(content);
            // Copied first, because the message belongs to the archive that zip_discard frees.
            const std::string text = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(buffer);
            return fail(entry.name, "cannot be added: " + text);
        }
        const auto at = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive, at, entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
        zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0);
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kUnixRegularFile);
    }
    // Entry data is read and compressed here. A failed close leaves the archive allocated, so it
    // still has to be discarded.
    if (zip_close(archive) != 0) {
        const std::string text = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        return fail("", "cannot be written: " + text);
    }
    auto bytes = readSource(buffer, label);
    zip_source_free(buffer);
    return bytes;
}

}  // namespace brindle::bundle
