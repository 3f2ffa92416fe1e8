/*
 * Answers a form with one signed link per requested path. The credentials are checked before the
 * path list is read, and the first bad path fails the whole request, even when links for earlier
 * paths are ready. Whether an object store is configured decides, once in the constructor, if
 * links come from the presigner or from the content root and URL signer. The service holds
 * references to its config, root and signer, so these must outlive it.
 */
#include "content_server/signing_service.hpp"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <optional>
#include <vector>

#include "desktop/backends/bundle/entry_name.hpp"

namespace brindle::content_server {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxPathsPerRequest = 16;
constexpr std::size_t kMaxObjectKeyLength = 1024;  // S3's limit on a key's length

// An absent field gives nullopt and one sent empty gives an empty string; answer calls only the
// absent one incomplete.
std::optional<std::string> field(const std::multimap<std::string, std::string>& form, const char* name) {
    const auto it = form.find(name);
    if (it == form.end()) return std::nullopt;
    return it->second;
}

// `message` goes to the client, while `note` goes only into the answer's log note.
SignAnswer failure(int code, const std::string& message, const std::string& note) {
    const Json body = {{"code", code}, {"success", false}, {"message", message}, {"data", Json::array()}};
    return {code, body.dump(), note};
}

// A single path, or a list text of quoted paths.
std::optional<std::vector<std::string>> requestedPaths(const std::string& filepath) {
    // A path that itself begins with '[' can therefore be asked for only inside a list.
    if (!filepath.starts_with("[")) return std::vector<std::string>{filepath};
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an array and fails the next test.
    const auto list = Json::parse(filepath, nullptr, false);
    if (!list.is_array() || list.empty() || list.size() > kMaxPathsPerRequest) return std::nullopt;
    std::vector<std::string> paths;
    for (const auto& item : list) {
        if (!item.is_string()) return std::nullopt;
        paths.push_back(item.get<std::string>());
    }
    return paths;
}

std::string isoTime(std::time_t time) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    // time_t counts whole seconds, so the milliseconds are a fixed ".000".
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
    return text;
}

Json metadata(const std::string& key, const std::filesystem::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    char etag[64];
    // The tag is made from size and modification time in hex, without reading the file: 1234 bytes
    // at time 255 give "4d2-ff", quotes included.
    std::snprintf(etag, sizeof etag, "\"%llx-%llx\"", static_cast<unsigned long long>(info.st_size),
                  static_cast<unsigned long long>(info.st_mtime));
    return {{"Key", key},
            {"LastModified", isoTime(info.st_mtime)},
            {"ETag", etag},
            {"Size", static_cast<std::int64_t>(info.st_size)},
            {"StorageClass", "STANDARD"},
            {"Owner", {{"DisplayName", "brindle"}, {"ID", "brindle-content-server"}}}};
}

}  // namespace

std::string storeTarget(std::string_view path) {
    // The store's own links encode each segment by the same unreserved-character rule as S3's.
    return "/store/" + s3UriEncode(path, true);
}

SigningService::SigningService(const ServerConfig& config, const ContentRoot& root, const UrlSigner& signer,
                               std::string linkBase)
    : config_(config), root_(root), signer_(signer), linkBase_(std::move(linkBase)) {
    if (config_.s3) s3_.emplace(*config_.s3, config_.s3Credentials);
}

SignAnswer SigningService::answer(const std::multimap<std::string, std::string>& form,
                                  std::int64_t now) const {
    const auto app = field(form, "app");
    const auto key = field(form, "key");
    const auto filepath = field(form, "filepath");
    if (!app || !key || !filepath)
        return failure(400, "app, key and filepath are required", "incomplete form");
    // Both mismatches get the same answer, so it does not tell which value was wrong.
    if (!equalInConstantTime(*app, config_.appId) || !equalInConstantTime(*key, config_.accessKey))
        return failure(401, "unknown application or key", "refused credentials");
    const auto paths = requestedPaths(*filepath);
    if (!paths) return failure(400, "malformed filepath list", "malformed list");

    // The paths of one request share one expiry: at time 1000 with a lifetime of 300 it is 1300.
    const std::int64_t expires = now + config_.linkLifetime.count();
    Json data = Json::array();
    std::string note = "signed";
    for (const std::string& path : *paths) {
        if (s3_) {
            if (!bundle::checkEntryName(path, kMaxObjectKeyLength))
                return failure(400, "filepath is not a valid content path", "invalid path");
            // The presigner takes the lifetime rather than `expires`, because its links carry the
            // signing time and a duration.
            data.push_back({{"url", s3_->presign("GET", path, now, config_.linkLifetime).url},
                            {"metadata", {{"Key", path}}}});
        } else {
            const Resolution found = root_.resolve(path);
            if (found.status == Resolution::Status::Invalid)
                return failure(400, "filepath is not a valid content path", "invalid path");
            if (found.status == Resolution::Status::NotFound)
                return failure(404, "file not found", "not found " + path);
            // The signature covers the path before encoding, so it has to be checked against the
            // decoded path and the same `expires`.
            const std::string url = linkBase_ + storeTarget(path) + "?expires=" + std::to_string(expires) +
                                    "&signature=" + signer_.sign(path, expires);
            data.push_back({{"url", url}, {"metadata", metadata(path, found.file)}});
        }
        note += " " + path;
    }
    const Json body = {{"code", 200}, {"success", true}, {"message", "OK"}, {"data", data}};
    return {200, body.dump(), note};
}

}  // namespace brindle::content_server
