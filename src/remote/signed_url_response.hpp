// The signed-URL service's answer record, mapped from its JSON by member name.
//
//   {"code": 200, "success": true, "message": "OK",
//    "data": [{"url": "https://.../store/vo/english_vo?expires=...&signature=...",
//              "metadata": {"Key": "vo/english_vo", "LastModified": "...", "ETag": "...",
//                           "Size": 6699, "StorageClass": "STANDARD",
//                           "Owner": {"DisplayName": "...", "ID": "..."}}}]}
//
// Mapping is lenient, as a record mapper is: a member that is missing or of another type keeps
// its default, unknown members are ignored, and text that is not a JSON object maps to the
// defaults. The client itself reads only "code" and "data[0].url" (signedUrlFromAnswer).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

struct MetaOwner {
    std::string DisplayName;
    std::string ID;
};

struct MetaData {
    std::string Key;
    std::string LastModified;
    std::string ETag;
    std::int64_t Size = 0;
    std::string StorageClass;
    MetaOwner Owner;
};

struct Data {
    std::string url;
    MetaData metadata;
};

struct Response {
    std::int32_t code = 0;
    bool success = false;
    std::string message;
    std::vector<Data> data;
};

// Answers larger than this are not read: a real one is a few hundred bytes.
inline constexpr std::size_t kMaxAnswerBytes = 1u << 20;

Response responseFromJson(std::string_view text);

// data[0].url when the answer is a JSON object whose "code" is the number 200; else empty.
std::string signedUrlFromAnswer(std::string_view text);

}  // namespace brindle
