/*
 * Turns a "file:" or "jar:file:" URL into a WebResponse by reading the disk, so callers get the
 * same kind of answer as for an HTTP request. `readLocalUrl` splits the URL, `filePath` and
 * `percentDecode` turn its parts into plain names, and `readFile` or `readArchiveEntry` loads the
 * bytes. Failures come back as responses: a bad URL or missing file as a connection error, an
 * oversized file or damaged entry as a data processing error. No state is kept between calls.
 */
#include "local_url.hpp"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "uri_escape.hpp"

namespace brindle::web {
namespace {

constexpr std::string_view kFileScheme = "file:";
constexpr std::string_view kJarScheme = "jar:";
constexpr std::string_view kJarSeparator = "!/";

// Leaves `status` at 0 and the body empty. Callers pass None as `problem` with
// DataProcessingError, since only a connection error needs a cause.
WebResponse failure(WebResultKind result, ConnectionProblem problem, std::string message) {
    WebResponse response;
    response.result = result;
    response.connection = problem;
    response.error = std::move(message);
    return response;
}

WebResponse success(std::vector<std::uint8_t> bytes) {
    WebResponse response;
    response.result = WebResultKind::Success;
    response.status = 200;
    response.body = std::move(bytes);
    return response;
}

WebResponse tooLarge(std::string_view what, std::uint64_t maxBytes) {
    return failure(
        WebResultKind::DataProcessingError, ConnectionProblem::None,
        std::string(what) + " is larger than the download cap of " + std::to_string(maxBytes) + " bytes");
}

// The absolute, decoded file-system path of a "file:" URL.
std::optional<std::string> filePath(std::string_view url) {
    if (!url.starts_with(kFileScheme)) return std::nullopt;
    std::string_view rest = url.substr(kFileScheme.size());
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        // Drops the host name but keeps the slash after it, so "localhost/a" becomes "/a" and
        // passes the check below.
        if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
    }
    if (!rest.starts_with("/")) return std::nullopt;
    return percentDecode(rest);
}

WebResponse readFile(const std::string& path, std::uint64_t maxBytes) {
    std::error_code error;
    // With an error_code the call returns false instead of throwing, so a directory and a missing
    // file both end here.
    if (!std::filesystem::is_regular_file(path, error))
        return failure(WebResultKind::ConnectionError, ConnectionProblem::FileNotFound,
                       "no such file: " + path);
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return failure(WebResultKind::ConnectionError, ConnectionProblem::FileNotFound,
                       "cannot size " + path);
    // Checked before the buffer is allocated, so the cap also bounds memory use. A file of exactly
    // `maxBytes` is accepted.
    if (size > maxBytes) return tooLarge(path, maxBytes);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A failed open also surfaces here, because reading from an unopened stream fails, as does a
    // file that shrank after it was sized. An empty file reads zero bytes and succeeds.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return failure(WebResultKind::ConnectionError, ConnectionProblem::ConnectionLost,
                       "cannot read " + path);
    return success(std::move(bytes));
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

WebResponse readArchiveEntry(const std::string& archivePath, const std::string& entry,
                             std::uint64_t maxBytes) {
    const std::string where = archivePath + "!/" + entry;
    std::error_code error;
    if (!std::filesystem::is_regular_file(archivePath, error))
        return failure(WebResultKind::ConnectionError, ConnectionProblem::FileNotFound,
                       "no such archive: " + archivePath);
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
    if (!archive)
        return failure(WebResultKind::DataProcessingError, ConnectionProblem::None,
                       "not a zip archive: " + archivePath);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Flags of 0 ask for an exact match on the full entry name. The `valid` bits tell which fields
    // libzip filled in, so index and size are tested before use.
    if (zip_stat(archive.get(), entry.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_INDEX) == 0)
        return failure(WebResultKind::ConnectionError, ConnectionProblem::FileNotFound,
                       "no such entry: " + where);
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > maxBytes) return tooLarge(where, maxBytes);
    // Declared after `archive` and so destroyed first: the entry is closed before its archive is
    // discarded.
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive.get(), stat.index, 0));
    if (!file)
        return failure(WebResultKind::DataProcessingError, ConnectionProblem::None, "cannot open " + where);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size));
    std::uint64_t filled = 0;
    // One zip_fread may return less than was asked. For a 10-byte entry, returns of 6 and 4 fill
    // the buffer; 6 followed by 0 or -1 stops at 6, which the check below reports as damage.
    while (filled < bytes.size()) {
        const zip_int64_t got = zip_fread(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got <= 0) break;
        filled += static_cast<std::uint64_t>(got);
    }
    if (filled != stat.size)
        return failure(WebResultKind::DataProcessingError, ConnectionProblem::None,
                       "damaged archive entry " + where);
    return success(std::move(bytes));
}

}  // namespace

bool isLocalUrl(std::string_view url) {
    return url.starts_with(kFileScheme) ||
           (url.starts_with(kJarScheme) && url.substr(kJarScheme.size()).starts_with(kFileScheme));
}

WebResponse readLocalUrl(std::string_view url, std::uint64_t maxBytes) {
    if (url.starts_with(kJarScheme)) {
        const std::string_view inner = url.substr(kJarScheme.size());
        const std::size_t separator = inner.find(kJarSeparator);
        const auto archive =
            separator == std::string_view::npos ? std::nullopt : filePath(inner.substr(0, separator));
        const auto entry = separator == std::string_view::npos
                               ? std::nullopt
                               : percentDecode(inner.substr(separator + kJarSeparator.size()));
        // A URL ending in "!/" has an empty entry name and is refused here too.
        if (!archive || !entry || entry->empty())
            return failure(WebResultKind::ConnectionError, ConnectionProblem::InvalidUrl,
                           "malformed jar URL: " + std::string(url));
        return readArchiveEntry(*archive, *entry, maxBytes);
    }
    const auto path = filePath(url);
    if (!path)
        return failure(WebResultKind::ConnectionError, ConnectionProblem::InvalidUrl,
                       "malformed file URL: " + std::string(url));
    return readFile(*path, maxBytes);
}

}  // namespace brindle::web
