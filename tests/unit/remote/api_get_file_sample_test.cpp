/*
 * Checks the sample client at two levels. The path list text and the example forms come from
 * static functions and are compared without an engine. The request itself runs in a scene holding
 * one sample component: a test routes an answer, starts the request with GetAPIData, steps frames,
 * and then reads the mapped _Response, the recorded requests and the captured log.
 */
#include "remote/api_get_file_sample.hpp"

#include <gtest/gtest.h>

#include "remote_fixture.hpp"

namespace brindle {
namespace {

using testing::RoutedWebService;

TEST(FormatingMultipleInputTest, QuotesEachPathAndSeparatesThemWithACommaAndABlank) {
    struct Case {
        std::vector<std::string> paths;
        std::string text;
    };
    const Case cases[] = {
        {{}, "[]"},
        {{"vo/english_vo"}, R"(["vo/english_vo"])"},
        {{"a", "b"}, R"(["a", "b"])"},
        {{"a", "b", "c"}, R"(["a", "b", "c"])"},
        {{R"(say "hi")"}, R"(["say "hi""])"},
    };
    for (const Case& c : cases) EXPECT_EQ(APIGetFileSample::FormatingMultipleInput(c.paths), c.text);
}

TEST(APIGetFileSampleFormsTest, CarryTheExampleFieldsInOrder) {
    const std::string list = R"(["vo/english_vo", "vo/japanese_vo", "story/1_fox"])";
    // Field order is part of the comparison. The two forms without a device field have filepath
    // third instead of fourth, and a list of paths travels as the text of a single field.
    const WebForm expected[] = {
        {{"app", "BrindleAR"}, {"version", "V1"}, {"device", "Android"}, {"filepath", "vo/english_vo"}},
        {{"app", "BrindleAR"}, {"version", "V1"}, {"device", "Android"}, {"filepath", list}},
        {{"app", "BrindleColoring"}, {"version", "V1"}, {"filepath", "story/1_fox"}},
        {{"app", "BrindleColoring"}, {"version", "V1"}, {"filepath", list}},
    };
    EXPECT_EQ(APIGetFileSample::GetFormSample1(), expected[0]);
    EXPECT_EQ(APIGetFileSample::GetFormSample2(), expected[1]);
    EXPECT_EQ(APIGetFileSample::GetFormSample3(), expected[2]);
    EXPECT_EQ(APIGetFileSample::GetFormSample4(), expected[3]);
}

class APIGetFileSampleTest : public testing::RemoteTest {
  protected:
    APIGetFileSample* sample = nullptr;
    void SetUp() override {
        RemoteTest::SetUp();
        // The builder installed by RemoteTest::SetUp reads this function at load time, so it has
        // to be set before loadScene or sample stays null.
        build = [this](Scene& s) { sample = &s.createObject("Sample").addComponent<APIGetFileSample>(); };
        loadScene();
    }
};

TEST_F(APIGetFileSampleTest, PostsTheFirstFormWithoutALimitAndMapsTheAnswer) {
    web.route(APIGetFileSample::API_DATA,
              RoutedWebService::ok(R"({"code":200,"success":true,"message":"OK","data":[)"
                                   R"({"url":"http://s/store/vo/english_vo?expires=9&signature=0123abcd",)"
                                   R"("metadata":{"Key":"vo/english_vo","Size":12}}]})"));
    sample->GetAPIData();
    ASSERT_TRUE(stepUntil([&] { return sample->_Response.code == 200; }));
    ASSERT_EQ(web.requests().size(), 1u);
    EXPECT_EQ(web.requests()[0].form, APIGetFileSample::GetFormSample1());
    // A count of zero is how a request without a time limit appears here.
    EXPECT_EQ(web.requests()[0].timeLimit.count(), 0);
    ASSERT_EQ(sample->_Response.data.size(), 1u);
    EXPECT_EQ(sample->_Response.data[0].metadata.Size, 12);
    ASSERT_EQ(logLines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(logLines[0].rfind("Response {\"code\":200", 0), 0u) << logLines[0];
    // The signature is the last query parameter, so the closing quote of the url follows the
    // replacement directly.
    EXPECT_NE(logLines[0].find("signature=<redacted>\""), std::string::npos) << logLines[0];
    EXPECT_EQ(logLines[0].find("0123abcd"), std::string::npos);
}

TEST_F(APIGetFileSampleTest, AConnectionErrorLogsRequestErrorAndLeavesTheRecord) {
    sample->GetAPIData();  // no route: the fake cannot connect
    frames(3);
    // Comparing the whole log also shows that no Response line was written.
    EXPECT_EQ(logLines, std::vector<std::string>{"Request Error"});
    EXPECT_EQ(sample->_Response.code, 0);
}

}  // namespace
}  // namespace brindle
