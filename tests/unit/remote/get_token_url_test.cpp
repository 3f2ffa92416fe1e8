/*
 * Drives the signed url client the way its callers do: register a handler in the static list
 * GetURLRunning, ask through the static pointer getTokenURL, and step frames until the handler is
 * told a url. A failed request is announced too, with an empty url. The handler list, service
 * address and access key are not held by the scene, so SetUp puts them in a known state before
 * loading it. Replacing the fake in the engine's web slot gives a test a new request count or a
 * different delay.
 */
#include "remote/get_token_url.hpp"

#include <gtest/gtest.h>

#include "platform/scene_file.hpp"
#include "remote/register_remote.hpp"
#include "remote/signed_url_settings.hpp"
#include "remote_fixture.hpp"

namespace brindle {
namespace {

using testing::RoutedWebService;
using namespace std::chrono_literals;

constexpr const char* kService = "http://sign.test/api/v2/getFileSignedUrl";

// The url is pasted into the JSON without escaping, so it must not contain quotes or backslashes.
std::string answerWithUrl(const std::string& url) {
    return R"({"code":200,"success":true,"message":"OK","data":[{"url":")" + url + R"("}]})";
}

// A caller as the language and story managers are: registers, asks, and removes itself when told.
class UrlCaller : public Component {
  public:
    std::vector<std::string> told;
    // When true, the handler stays in the list after an answer and can hear later ones.
    bool staysRegistered = false;

    void ask(const std::string& name, const std::string& folder) {
        // Registering comes before asking, so the handler is in the list when the request starts.
        // The pair of receiver and member function identifies it again for removal.
        GetTokenURL::GetURLRunning.add({*this, &UrlCaller::FinishFoundURl});
        GetTokenURL::getTokenURL->OnLoadToken(name, folder);
    }
    void FinishFoundURl(std::string url) {
        // The removal runs from inside the announcement, while this very handler is being called,
        // so the list has to cope with changing at that moment.
        if (!staysRegistered) GetTokenURL::GetURLRunning.remove({*this, &UrlCaller::FinishFoundURl});
        told.push_back(std::move(url));
    }
};

class GetTokenURLTest : public testing::RemoteTest {
  protected:
    GetTokenURL* client = nullptr;
    UrlCaller* caller = nullptr;
    UrlCaller* other = nullptr;

    void SetUp() override {
        RemoteTest::SetUp();
        // The list is static, so handlers left by an earlier test would otherwise still be in it.
        GetTokenURL::GetURLRunning.clear();
        setSignedUrlServiceAddress(kService);
        setSignedUrlAccessKey(std::string(kDefaultSignedUrlAccessKey));
        // A second loadScene runs this again and points the three fields at the objects of the new
        // scene.
        build = [this](Scene& s) {
            client = &s.createObject("GetTokenURL").addComponent<GetTokenURL>();
            caller = &s.createObject("LangGenerator").addComponent<UrlCaller>();
            other = &s.createObject("StoryTelling").addComponent<UrlCaller>();
        };
        loadScene();
    }
    void TearDown() override {
        setSignedUrlServiceAddress("");
        RemoteTest::TearDown();
    }
    // An empty url counts as being told, so failed requests end the wait as well. Clear told
    // before reusing a caller, or this returns at once.
    bool toldOnce(UrlCaller* c) {
        return stepUntil([c] { return !c->told.empty(); });
    }
};

TEST_F(GetTokenURLTest, SendsTheFormInOrderWithATenSecondLimitAndAnnouncesTheUrl) {
    web.route(kService, RoutedWebService::ok(answerWithUrl("http://store.test/vo/english_vo?signature=abc")));
    caller->ask("english_vo", "vo/");

    ASSERT_TRUE(toldOnce(caller));
    EXPECT_EQ(caller->told, std::vector<std::string>{"http://store.test/vo/english_vo?signature=abc"});
    EXPECT_EQ(client->urlText, "http://store.test/vo/english_vo?signature=abc");
    EXPECT_EQ(client->logDevice, "Android");
    ASSERT_EQ(web.requests().size(), 1u);
    const WebRequest& sent = web.requests()[0];
    EXPECT_EQ(sent.method, WebMethod::Post);
    EXPECT_EQ(sent.url, kService);
    EXPECT_EQ(sent.timeLimit, 10s);
    // filepath is the folder followed by the name, although ask takes the name first: "vo/" and
    // "english_vo" give "vo/english_vo". The slash belongs to the folder argument.
    const WebForm expected{{"app", "BrindleAR"},
                           {"version", "V3"},
                           {"device", "Android"},
                           {"filepath", "vo/english_vo"},
                           {"key", "_Rb3mQw7TzLx2VnHc9PdKs4YgFj6WuNae"}};
    EXPECT_EQ(sent.form, expected);
    EXPECT_EQ(logLines, std::vector<std::string>{std::string("API ") + kService});
    // The caller removed itself while being told, which leaves the list empty.
    EXPECT_EQ(GetTokenURL::GetURLRunning.count(), 0u);
}

TEST_F(GetTokenURLTest, RetriesOnceAfterAConnectionErrorAndNeverMore) {
    struct Case {
        int failures;
        std::size_t posts;
        std::string url;
    };
    // With one failure the second post succeeds. With two, both posts fail and the caller is told
    // an empty url; with five the count still stops at two posts.
    for (const Case& c :
         {Case{0, 1, "http://u/1"}, Case{1, 2, "http://u/1"}, Case{2, 2, ""}, Case{5, 2, ""}}) {
        SCOPED_TRACE(c.failures);
        // A new fake per case starts its request count at zero and has its own number of failures.
        testing::RoutedWebService& fresh = installRoutedWeb();
        fresh.route(kService, RoutedWebService::ok(answerWithUrl("http://u/1"))).failFirst(c.failures);
        caller->told.clear();
        caller->ask("english_vo", "vo/");
        ASSERT_TRUE(toldOnce(caller));
        // The extra frames give an unwanted third post or a second announcement time to show up.
        frames(5);
        EXPECT_EQ(fresh.requests().size(), c.posts);
        EXPECT_EQ(caller->told, std::vector<std::string>{c.url});
        if (c.posts == 2) {
            EXPECT_EQ(fresh.requests()[1].form, fresh.requests()[0].form);
        }
    }
}

TEST_F(GetTokenURLTest, AnswersThatAreNotConnectionErrorsAreReadAsTheyStandAndNotRetried) {
    struct Case {
        const char* what;
        WebResponse answer;
        std::string url;
    };
    // The body decides, not the HTTP status: status 403 with a good body still yields its url,
    // while a body whose code is 404 yields none even though it holds one. The code must be a
    // number, the url must be text, and the first data element is the one used.
    const std::vector<Case> cases{
        {"HTTP 500 without JSON", RoutedWebService::status(500, "Internal Server Error"), ""},
        {"code 200 with an empty data array", RoutedWebService::ok(R"({"code":200,"data":[]})"), ""},
        {"code 404", RoutedWebService::status(404, R"({"code":404,"data":[{"url":"http://u/x"}]})"), ""},
        {"code as text", RoutedWebService::ok(R"({"code":"200","data":[{"url":"http://u/x"}]})"), ""},
        {"no url member", RoutedWebService::ok(R"({"code":200,"data":[{"metadata":{}}]})"), ""},
        {"a url of another type", RoutedWebService::ok(R"({"code":200,"data":[{"url":7}]})"), ""},
        {"not JSON", RoutedWebService::ok("<html>gateway</html>"), ""},
        {"an error status with a good body", RoutedWebService::status(403, answerWithUrl("http://u/y")),
         "http://u/y"},
        {"the first of several", RoutedWebService::ok(R"({"code":200,"data":[{"url":"a"},{"url":"b"}]})"),
         "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::RoutedWebService& fresh = installRoutedWeb();
        fresh.route(kService, c.answer);
        caller->told.clear();
        caller->ask("1_fox", "story/");
        ASSERT_TRUE(toldOnce(caller));
        frames(3);
        EXPECT_EQ(fresh.requests().size(), 1u);
        EXPECT_EQ(caller->told, std::vector<std::string>{c.url});
    }
}

TEST_F(GetTokenURLTest, OverlappingRequestsEachTellTheirOwnCallerTheirOwnUrl) {
    web.route(kService,
              [](const WebRequest& r) {
                  // Index 3 is filepath, so the returned url shows which request it answers. The
                  // three frame delay keeps the first request open while the second one starts.
                  return RoutedWebService::ok(answerWithUrl("http://store.test/" + r.form[3].second));
              })
        .delayFrames(3);
    caller->ask("english_vo", "vo/");
    other->ask("1_fox", "story/");
    ASSERT_TRUE(stepUntil([&] { return !caller->told.empty() && !other->told.empty(); }));
    // A handler called for the other request's answer as well would show a second entry in told
    // after these frames.
    frames(5);
    EXPECT_EQ(caller->told, std::vector<std::string>{"http://store.test/vo/english_vo"});
    EXPECT_EQ(other->told, std::vector<std::string>{"http://store.test/story/1_fox"});
    EXPECT_EQ(web.requests().size(), 2u);
}

TEST_F(GetTokenURLTest, TheSecondCallerIsNotToldTheFirstAnswerEvenWhenItArrivesFirst) {
    auto route = [](const WebRequest& r) {
        return RoutedWebService::ok(answerWithUrl("http://store.test/" + r.form[3].second));
    };
    web.route(kService, route);
    auto slowOwned = std::make_unique<testing::RoutedWebService>(engine);
    testing::RoutedWebService& slow = *slowOwned;
    slow.route(kService, route).delayFrames(30);
    // setWeb hands back the service it replaces, here the fake behind web. The first request is
    // made while the slow fake is in the slot, so its answer takes 30 frames.
    std::unique_ptr<WebService> quick = engine.services().setWeb(std::move(slowOwned));
    caller->ask("english_vo", "vo/");
    // The quick fake returns to the slot for the second request. slowAside keeps the slow one
    // alive, because its answer is still pending.
    std::unique_ptr<WebService> slowAside = engine.services().setWeb(std::move(quick));
    frames(1);
    other->ask("1_fox", "story/");  // on the quick fake: answers long before the first
    ASSERT_TRUE(toldOnce(other));
    EXPECT_TRUE(caller->told.empty());
    EXPECT_EQ(other->told, std::vector<std::string>{"http://store.test/story/1_fox"});
    // The limit of 60 frames leaves ample room for the 30 frame delay.
    ASSERT_TRUE(stepUntil([&] { return !caller->told.empty(); }, 60));
    EXPECT_EQ(caller->told, std::vector<std::string>{"http://store.test/vo/english_vo"});
    EXPECT_EQ(other->told.size(), 1u);
}

TEST_F(GetTokenURLTest, AHandlerThatStaysRegisteredHearsEveryLaterAnswerAndRemovedOnesHearNothing) {
    web.route(kService,
              [](const WebRequest& r) { return RoutedWebService::ok(answerWithUrl(r.form[3].second)); });
    caller->staysRegistered = true;
    caller->ask("english_vo", "vo/");
    ASSERT_TRUE(toldOnce(caller));
    GetTokenURL::GetURLRunning.add({*other, &UrlCaller::FinishFoundURl});
    GetTokenURL::GetURLRunning.remove({*other, &UrlCaller::FinishFoundURl});
    // Called on the client directly, because ask would register the caller a second time. The
    // second url therefore reaches it through the handler that stayed from the first request.
    client->OnLoadToken("1_fox", "story/");
    ASSERT_TRUE(stepUntil([&] { return caller->told.size() == 2; }));
    EXPECT_EQ(caller->told, (std::vector<std::string>{"vo/english_vo", "story/1_fox"}));
    EXPECT_TRUE(other->told.empty());
}

TEST_F(GetTokenURLTest, HandlersOfAStoppedRequestWaitForTheNextOneAndDestroyedReceiversAreSkipped) {
    web.route(kService,
              [](const WebRequest& r) { return RoutedWebService::ok(answerWithUrl(r.form[3].second)); })
        .delayFrames(5);
    caller->ask("english_vo", "vo/");
    client->gameObject().setActive(false);  // stops the routine before its answer
    // Ten frames go well past the five frame delay, so the silence comes from the stopped routine
    // and not from a slow answer.
    frames(10);
    EXPECT_TRUE(caller->told.empty());

    // Leaves a handler in the list whose receiver is destroyed before the next announcement, which
    // must pass over it and still reach the caller.
    GetTokenURL::GetURLRunning.add({*other, &UrlCaller::FinishFoundURl});
    destroy(other->gameObject());
    frames(1);
    client->gameObject().setActive(true);
    client->OnLoadToken("japanese_vo", "vo/");
    ASSERT_TRUE(toldOnce(caller));
    // Only the new url arrives; the answer to the stopped request is not delivered late.
    EXPECT_EQ(caller->told, std::vector<std::string>{"vo/japanese_vo"});
    EXPECT_EQ(GetTokenURL::GetURLRunning.count(), 0u);
}

TEST_F(GetTokenURLTest, TheAccessKeyIsSentButNeverLoggedOrDumped) {
    const std::string key = "_Zq8TestKeyOnlyForThisTest1234567";
    setSignedUrlAccessKey(key);
    // Failing the first post brings the retry under the same check, since its form must carry the
    // key and its log lines must not.
    web.route(kService, RoutedWebService::ok(answerWithUrl("http://u/k"))).failFirst(1);
    caller->ask("english_vo", "vo/");
    ASSERT_TRUE(toldOnce(caller));
    ASSERT_EQ(web.requests().size(), 2u);
    EXPECT_EQ(web.requests()[1].form.back(), (std::pair<std::string, std::string>{"key", key}));
    for (const std::string& line : logLines) EXPECT_EQ(line.find(key), std::string::npos) << line;
    ClassRegistry classes;
    registerRemoteClasses(classes);
    // Saved object data is a second way for the key to get out, so the dump of the client's object
    // is searched too.
    EXPECT_EQ(saveObject(classes, client->gameObject()).dump().find(key), std::string::npos);
}

TEST_F(GetTokenURLTest, TheApplicationsContentServerGivesTheServiceAddress) {
    struct Case {
        const char* base;
        const char* link;
    };
    // A base with a trailing slash and one without both give a single slash before the path.
    for (const Case& c :
         {Case{"http://127.0.0.1:8787", "http://127.0.0.1:8787/api/v2/getFileSignedUrl"},
          Case{"https://content.example/", "https://content.example/api/v2/getFileSignedUrl"}}) {
        setContentServer(c.base);
        // The new address is checked on a client built after the change. Loading again also shows
        // that the static pointer moves to the newest client.
        loadScene();
        EXPECT_EQ(client->API_Link, c.link);
        EXPECT_EQ(GetTokenURL::getTokenURL.get(), client);
    }
}

}  // namespace
}  // namespace brindle
