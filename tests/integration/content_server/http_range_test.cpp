#include "content_server/http_range.hpp"

#include <gtest/gtest.h>

#include "content_server/form_body.hpp"

namespace brindle::content_server {
namespace {

TEST(HttpRange, ReadsSingleRangesAgainstTheFileSize) {
    using Kind = ByteRange::Kind;
    struct Case {
        const char* header;
        std::uint64_t size;
        Kind kind;
        std::uint64_t first, last;
    };
    const Case cases[] = {
        {"", 100, Kind::Whole, 0, 0},
        {"bytes=0-0", 100, Kind::Part, 0, 0},
        {"bytes=10-19", 100, Kind::Part, 10, 19},
        {"bytes=90-", 100, Kind::Part, 90, 99},
        {"bytes=90-1000", 100, Kind::Part, 90, 99},
        {"bytes=-10", 100, Kind::Part, 90, 99},
        {"bytes=-1000", 100, Kind::Part, 0, 99},
        {"Bytes = 5-6", 100, Kind::Part, 5, 6},
        {"bytes=100-", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=999999999-", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=184467440737095516160-", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=-0", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=0-", 0, Kind::Unsatisfiable, 0, 0},
        {"bytes=-5", 0, Kind::Unsatisfiable, 0, 0},
        {"bytes=0-1,4-5", 100, Kind::Whole, 0, 0},
        {"bytes=9-3", 100, Kind::Whole, 0, 0},
        {"bytes=a-3", 100, Kind::Whole, 0, 0},
        {"bytes=+1-3", 100, Kind::Whole, 0, 0},
        {"bytes=-", 100, Kind::Whole, 0, 0},
        {"bytes=5", 100, Kind::Whole, 0, 0},
        {"items=0-5", 100, Kind::Whole, 0, 0},
    };
    for (const Case& c : cases) {
        const ByteRange range = parseRange(c.header, c.size);
        EXPECT_EQ(range.kind, c.kind) << c.header;
        if (c.kind == Kind::Part) {
            EXPECT_EQ(range.first, c.first) << c.header;
            EXPECT_EQ(range.last, c.last) << c.header;
        }
    }
}

TEST(FormBody, DecodesFieldsAndRefusesBrokenEscapes) {
    const auto form = parseForm("app=Brindle+AR&filepath=vo%2Fenglish_vo&&empty=&flag&key=%5Fk");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->find("app")->second, "Brindle AR");
    EXPECT_EQ(form->find("filepath")->second, "vo/english_vo");
    EXPECT_EQ(form->find("empty")->second, "");
    EXPECT_EQ(form->find("flag")->second, "");
    EXPECT_EQ(form->find("key")->second, "_k");
    for (const char* broken : {"a=%", "a=%4", "a=%zz", "%g1=x"}) EXPECT_FALSE(parseForm(broken)) << broken;
}

}  // namespace
}  // namespace brindle::content_server
