/*
 * Checks that parseJson enforces its limits on size and depth, and that neither its error messages
 * nor jsonExcerpt grow with the input. The caller passes the limits and a document name, and the
 * name opens the error message. The texts are generated, since the large ones run to 200,000
 * bytes.
 */
#include "base/json/json_parse.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brindle {
namespace {

// Gives depth opening characters and then as many closing ones: '[', ']' and 3 make "[[[]]]".
std::string nested(char open, char close, size_t depth) {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonParse, RefusesHostileDocumentsWithAShortEscapedExcerpt) {
    struct Case {
        std::string text;
        std::string expected;  // a part of the message
    };
    // The object around 65 arrays makes 66 levels, over the limit of 64. In the third text, byte
    // 2009 counted from 0 is the '}' that stands where "true" should have had its 'e'.
    const Case cases[] = {
        {nested('[', ']', 100000), "nests deeper than 64 levels"},
        {"{\"a\":" + nested('[', ']', 65) + "}", "nests deeper than 64 levels"},
        {std::string(2000, ' ') + "{\"x\": tru}", "at byte 2009: syntax error"},
        {"\"" + std::string(100000, 'a'), "not JSON at byte"},
        {"[\"\x01\x02\", oops]", "\\x01\\x02"},
    };
    for (const Case& c : cases) {
        // The size limit is 1048576 bytes, well above the longest text, so none of these is
        // refused for its size.
        Result<nlohmann::json> parsed = parseJson(c.text, {.maxBytes = 1 << 20, .maxDepth = 64}, "doc.json");
        ASSERT_FALSE(parsed) << c.expected;
        const std::string& message = parsed.error().message;
        EXPECT_EQ(message.rfind("doc.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_LT(message.size(), 300u) << message;
    }
}

TEST(JsonParse, AcceptsDocumentsWithinTheLimits) {
    // The object counts as a level too: 1 + 63 arrays is exactly 64, which is still allowed.
    auto atLimit = parseJson("{\"a\":" + nested('[', ']', 63) + "}", {.maxBytes = 1000, .maxDepth = 64}, "d");
    ASSERT_TRUE(atLimit) << atLimit.error().message;
    // Brackets inside strings are text, not nesting.
    auto inString = parseJson("[\"" + std::string(100, '[') + "\"]", {.maxBytes = 1000, .maxDepth = 2}, "d");
    ASSERT_TRUE(inString) << inString.error().message;
    EXPECT_EQ(inString.value()[0].get<std::string>(), std::string(100, '['));
}

TEST(JsonParse, RefusesATextAboveTheSizeLimit) {
    // The text is 9 bytes long, one over the limit.
    auto parsed = parseJson("[1, 2, 3]", {.maxBytes = 8, .maxDepth = 64}, "small.json");
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().message.find("9 bytes, more than the limit of 8"), std::string::npos);
}

TEST(JsonParse, ExcerptOfAValueIsBoundedInLengthAndDepth) {
    nlohmann::json deep = nlohmann::json::array();
    nlohmann::json* inner = &deep;
    // emplace_back returns the element it added, so the pointer steps one level down each turn and
    // the tree is built without recursion.
    for (int i = 0; i < 100000; ++i) inner = &inner->emplace_back(nlohmann::json::array());
    std::string excerpt = jsonExcerpt(deep);
    EXPECT_LE(excerpt.size(), 83u);
    EXPECT_EQ(excerpt.substr(0, 3), "[[[");
    // A long string is cut to the same 83 characters that bound the deep array, while the small
    // object below comes out whole.
    EXPECT_EQ(jsonExcerpt(nlohmann::json(std::string(10000, 'x'))).size(), 83u);
    EXPECT_EQ(jsonExcerpt(nlohmann::json{{"a", 1}, {"b", {true, "x"}}}), "{\"a\":1,\"b\":[true,\"x\"]}");
}

}  // namespace
}  // namespace brindle
