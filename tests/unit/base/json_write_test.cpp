/*
 * Holds writeJson to the text that the library's own dump() gives, then to a tree of about 200,000
 * nested levels, where a writer that called itself for each level could run out of stack.
 */
#include "base/json/json_write.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace brindle {
namespace {

TEST(JsonWrite, WritesWhatDumpWrites) {
    // The last number is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one.
    const auto document = nlohmann::json::parse(
        R"({"a":[1,-2,3.5,true,null,"x\"y\n"],"b":{},"c":[],"d":{"e":[{"f":"\u00e9"}]},"g":18446744073709551615})");
    EXPECT_EQ(writeJson(document), document.dump());
    EXPECT_EQ(writeJson(nlohmann::json(7)), "7");
}

TEST(JsonWrite, WritesATreeFarDeeperThanTheStackWouldHold) {
    const size_t depth = 100000;
    nlohmann::json deep = nlohmann::json::array();
    nlohmann::json* inner = &deep;
    for (size_t i = 0; i < depth; ++i) {
        inner = &inner->emplace_back(nlohmann::json::object());
        // Each turn adds two levels: an object in the current array, and a new array under its
        // "k".
        inner = &((*inner)["k"] = nlohmann::json::array());
    }
    std::string text = writeJson(deep);
    EXPECT_EQ(text.substr(0, 8), "[{\"k\":[{");
    EXPECT_EQ(text.substr(text.size() - 4), "}]}]");
    // With a depth of 1 the text is [{"k":[]}] and the empty array starts at index 6.
    EXPECT_EQ(text.find("[]"), 6 * depth);  // the innermost array, after "[" and depth times {"k":[
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '{')), depth);
}

}  // namespace
}  // namespace brindle
