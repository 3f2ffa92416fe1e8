// The signed-URL service: checks a request form (app, version, device, filepath, key) and
// answers with the JSON record clients read ("code" and "data[0].url"):
//   {"code":200,"success":true,"message":"OK","data":[{"url":"http://.../store/vo/english_vo?
//    expires=...&signature=...","metadata":{"Key":"vo/english_vo","LastModified":"...",
//    "ETag":"...","Size":1234,"StorageClass":"STANDARD","Owner":{"DisplayName":...,"ID":...}}}]}
// Failures carry the same record with an empty "data" and the code also used as HTTP status:
// 400 malformed form or path, 401 wrong app or key, 404 no such file.
// "filepath" may also be a list text like ["a", "b"] (up to 16 paths), answered in order.
// With an object store configured (ServerConfig::s3) the links are that store's presigned GET URLs
// for key = filepath instead: the service then never sees the files, so it checks only the path's
// form, never answers 404 (the store does, on download), and "metadata" holds only "Key".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "content_server/content_root.hpp"
#include "content_server/s3_presigner.hpp"
#include "content_server/server_config.hpp"
#include "content_server/url_signer.hpp"

namespace brindle::content_server {

struct SignAnswer {
    int status = 200;
    std::string json;
    std::string note;  // for the request log: outcome and paths, never the key
};

// "/store/" followed by each path segment percent-encoded.
std::string storeTarget(std::string_view path);

class SigningService {
  public:
    SigningService(const ServerConfig& config, const ContentRoot& root, const UrlSigner& signer,
                   std::string linkBase);

    SignAnswer answer(const std::multimap<std::string, std::string>& form, std::int64_t now) const;

  private:
    const ServerConfig& config_;
    const ContentRoot& root_;
    const UrlSigner& signer_;
    std::string linkBase_;
    std::optional<S3Presigner> s3_;
};

}  // namespace brindle::content_server
