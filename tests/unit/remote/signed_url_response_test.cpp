/*
 * Checks how the text of a service answer is read, using plain strings and no engine.
 * responseFromJson maps a whole answer and falls back to default values where it can't, while
 * signedUrlFromAnswer reduces the same text to one url, or an empty one if the answer doesn't
 * qualify.
 */
#include "remote/signed_url_response.hpp"

#include <gtest/gtest.h>

namespace brindle {
namespace {

// The unknown member "extra" is ignored, and the second element, which has no metadata, keeps a
// Size of 0.
TEST(SignedUrlResponseTest, MapsTheWholeAnswerByMemberName) {
    const Response r = responseFromJson(R"({"code":200,"success":true,"message":"OK","extra":1,
        "data":[{"url":"http://store/vo/english_vo?expires=9&signature=ab",
                 "metadata":{"Key":"vo/english_vo","LastModified":"2025-01-01T00:00:00.000Z",
                             "ETag":"\"1a-2b\"","Size":6699,"StorageClass":"STANDARD",
                             "Owner":{"DisplayName":"brindle","ID":"brindle-content-server"}}},
                {"url":"http://store/story/1_fox"}]})");
    EXPECT_EQ(r.code, 200);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.message, "OK");
    ASSERT_EQ(r.data.size(), 2u);
    EXPECT_EQ(r.data[0].url, "http://store/vo/english_vo?expires=9&signature=ab");
    EXPECT_EQ(r.data[0].metadata.Key, "vo/english_vo");
    EXPECT_EQ(r.data[0].metadata.LastModified, "2025-01-01T00:00:00.000Z");
    EXPECT_EQ(r.data[0].metadata.ETag, "\"1a-2b\"");
    EXPECT_EQ(r.data[0].metadata.Size, 6699);
    EXPECT_EQ(r.data[0].metadata.StorageClass, "STANDARD");
    EXPECT_EQ(r.data[0].metadata.Owner.DisplayName, "brindle");
    EXPECT_EQ(r.data[0].metadata.Owner.ID, "brindle-content-server");
    EXPECT_EQ(r.data[1].url, "http://store/story/1_fox");
    EXPECT_EQ(r.data[1].metadata.Size, 0);
}

TEST(SignedUrlResponseTest, MembersThatAreMissingOrOfAnotherTypeKeepTheirDefaults) {
    // There is no conversion between types: the text "200" is not a code, and 1 is not true.
    // 4294967296 is 2 to the power of 32, too large for a 32-bit integer, and reads as 0.
    const char* texts[] = {"", "not json", "[1,2]", R"({"code":"200","success":1,"message":5,"data":{}})",
                           R"({"code":4294967296,"data":[{"url":null,"metadata":[]}]})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Response r = responseFromJson(text);
        EXPECT_EQ(r.code, 0);
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.message, "");
        // Does nothing for texts that give no elements; it matters for the last one, whose url is
        // null.
        for (const Data& d : r.data) {
            EXPECT_EQ(d.url, "");
        }
    }
}

TEST(SignedUrlResponseTest, TheUrlIsTakenOnlyFromCode200AndTheFirstElement) {
    struct Case {
        const char* text;
        const char* url;
    };
    // The code is compared as a number, so 200.0 passes. A missing code, or a neighbour such as
    // 201, gives no url even when the data holds one.
    const Case cases[] = {
        {R"({"code":200,"data":[{"url":"a"},{"url":"b"}]})", "a"},
        {R"({"code":200.0,"data":[{"url":"a"}]})", "a"},
        {R"({"code":200,"data":[]})", ""},
        {R"({"code":200})", ""},
        {R"({"code":201,"data":[{"url":"a"}]})", ""},
        {R"({"data":[{"url":"a"}]})", ""},
        {R"({"code":200,"data":[{}]})", ""},
        {R"({"code":200,"data":["a"]})", ""},
        {"Internal Server Error", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(signedUrlFromAnswer(c.text), c.url) << c.text;
}

TEST(SignedUrlResponseTest, AnAnswerOverTheSizeLimitIsNotRead) {
    // The padding alone is as long as the limit, so the members around it push the text over.
    // Without the limit this valid answer would give "a".
    std::string text =
        R"({"code":200,"data":[{"url":"a"}],"pad":")" + std::string(kMaxAnswerBytes, 'x') + "\"}";
    EXPECT_EQ(signedUrlFromAnswer(text), "");
    EXPECT_EQ(responseFromJson(text).code, 0);
}

}  // namespace
}  // namespace brindle
