/*
 * Follows a language pack from the request for a signed URL to a decoded clip, using a real
 * content server on a free local port. PackLoader asks the GetTokenURL component for a URL,
 * receives it through the shared GetURLRunning event, and downloads the bundle in a coroutine. The
 * tests pump frames until the loader's flags are set and then read its results. The server has to
 * run before the settings and the scene are made, because its address depends on the port it got.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "content_server/content_server.hpp"
#include "remote/get_token_url.hpp"
#include "remote/signed_url_settings.hpp"
#include "remote_integration_fixture.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TestClips;

// Fetches a language pack as the language manager does: URL first, then the bundle, then a clip.
class PackLoader : public Component {
  public:
    // When false, the loader stops once it has the URL, so a test can change the URL and fetch it
    // itself.
    bool downloadWhenTold = true;
    bool told = false;
    bool finished = false;
    std::string url;
    std::string error;
    std::shared_ptr<AudioClip> clip;

    // Subscribes before sending the request, so the answer cannot arrive unheard. The scene must
    // already hold a GetTokenURL component.
    void ask(const std::string& pack) {
        pack_ = pack;
        GetTokenURL::GetURLRunning.add({*this, &PackLoader::FinishFoundURl});
        GetTokenURL::getTokenURL->OnLoadToken(pack, "vo/");
    }
    // Unsubscribes first, so each ask takes one answer. An empty text means there is no URL: the
    // loader finishes without a download and leaves `error` empty.
    void FinishFoundURl(std::string answer) {
        GetTokenURL::GetURLRunning.remove({*this, &PackLoader::FinishFoundURl});
        told = true;
        url = std::move(answer);
        if (downloadWhenTold && !url.empty())
            startRoutine(download(url));
        else
            finished = true;
    }

  private:
    // The URL is taken by value because the coroutine keeps its own copy while suspended; a
    // reference could outlive the caller's string.
    Routine download(std::string from) {
        BundleOpenResult opened = co_await BundleService::current().openUrl(from, 10s);
        if (!opened.ok()) {
            error = opened.error().message;
            finished = true;
            co_return;
        }
        co_await endOfFrame();
        Result<GameObject*> copy = opened.value()->loadObject(pack_);
        // The shared pointer is copied out before the bundle is unloaded and the object destroyed,
        // so the clip outlives both.
        if (copy.ok())
            clip = copy.value()->getComponent<TestClips>()->Clip;
        else
            error = copy.error().message;
        // Unloading with true leaves the built copy in place, which is why it is destroyed
        // separately.
        opened.value()->unload(true);
        if (copy) destroy(copy.value());
        // Set last, as the tests read `clip` and `error` as soon as they see it.
        finished = true;
    }
    std::string pack_;
};

// A signed-URL service in front of the real one whose first answer comes too late.
class SlowFirstAnswer {
  public:
    explicit SlowFirstAnswer(int upstreamPort) {
        // Passes each request body on to the real service and returns its status and body, or 502
        // if that service gives no answer.
        server_.Post(std::string(kSignedUrlServicePath),
                     [this, upstreamPort](const httplib::Request& req, httplib::Response& res) {
                         // The count is atomic because the server handles requests on its own
                         // threads while the test reads it. Only the first call sleeps.
                         if (++calls == 1) std::this_thread::sleep_for(800ms);
                         httplib::Client upstream("127.0.0.1", upstreamPort);
                         auto answer = upstream.Post(std::string(kSignedUrlServicePath), req.body,
                                                     "application/x-www-form-urlencoded");
                         res.status = answer ? answer->status : 502;
                         res.set_content(answer ? answer->body : "", "application/json");
                     });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~SlowFirstAnswer() {
        // The handler uses this object, so the server is stopped and its thread joined before the
        // members are destroyed.
        server_.stop();
        thread_.join();
    }
    std::string serviceAddress() const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(kSignedUrlServicePath);
    }
    std::atomic<int> calls{0};

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class SignedDownloadTest : public testing::RemoteIntegrationTest {
  protected:
    std::unique_ptr<content_server::ContentServer> server;
    GetTokenURL* client = nullptr;
    PackLoader* loader = nullptr;

    void SetUp() override {
        RemoteIntegrationTest::SetUp();
        const fs::path root = folder / "content";
        fs::create_directories(root / "vo");
        // The pack is in the store before the server starts. Its 800 frames at 8000 per second
        // make the 0.1 second clip checked later.
        ASSERT_TRUE(bundle::writeBundleFile(testing::clipBundleSource("english_vo", 800),
                                            root / "vo" / "english_vo"));
        content_server::ServerConfig config;
        // Port 0 lets the system choose, so baseUrl() and port() are meaningful only after
        // start().
        config.port = 0;
        config.contentRoot = root;
        config.signingSecret = "remote-integration-secret";
        config.threads = 4;
        // Needed because the client below signs in with the default access key.
        config.allowDefaultKey = true;
        server = std::make_unique<content_server::ContentServer>(config);
        const Status<> started = server->start();
        ASSERT_TRUE(started) << started.error().message;

        // The event is static and outlives a scene, so listeners left by an earlier test are
        // dropped here.
        GetTokenURL::GetURLRunning.clear();
        setSignedUrlAccessKey(std::string(kDefaultSignedUrlAccessKey));
        setContentServer(server->baseUrl());
        // Must be set before loadScene, which runs it. The scene owns both components; the fixture
        // keeps plain pointers to them.
        build = [this](Scene& s) {
            client = &s.createObject("GetTokenURL").addComponent<GetTokenURL>();
            loader = &s.createObject("LangGenerator").addComponent<PackLoader>();
        };
        loadScene();
    }
    void TearDown() override {
        // The client closes first so that the server can stop without waiting for an open
        // connection. The service address is then cleared, as it would otherwise carry over to
        // later tests.
        closeWeb();
        server.reset();
        setSignedUrlServiceAddress("");
        RemoteIntegrationTest::TearDown();
    }
};

TEST_F(SignedDownloadTest, ALanguagePackIsFetchedEndToEndAndItsClipDecoded) {
    loader->ask("english_vo");
    ASSERT_TRUE(pump([&] { return loader->finished; }));
    EXPECT_EQ(loader->error, "");
    // A result of 0 from rfind with start position 0 means that the URL begins with this text.
    EXPECT_EQ(loader->url.rfind(server->baseUrl() + "/store/vo/english_vo?expires=", 0), 0u) << loader->url;
    EXPECT_EQ(client->urlText, loader->url);
    ASSERT_TRUE(loader->clip);
    EXPECT_TRUE(loader->clip->hasSamples());
    EXPECT_NEAR(loader->clip->length(), 0.1, 0.005);
    // Comparing the whole list also proves that nothing else was logged during the fetch.
    EXPECT_EQ(logLines, std::vector<std::string>{"API " + server->baseUrl() + "/api/v2/getFileSignedUrl"});
    for (const std::string& line : logLines)
        EXPECT_EQ(line.find(kDefaultSignedUrlAccessKey), std::string::npos);
}

TEST_F(SignedDownloadTest, AFirstAttemptThatTimesOutIsFollowedByOneThatSucceeds) {
    SlowFirstAnswer slow(server->port());
    client->API_Link = slow.serviceAddress();
    // The limit of 200 ms is shorter than the proxy's first delay of 800 ms, so the first attempt
    // is given up and the second is answered at once, which makes two calls.
    client->timeLimit = 200ms;
    loader->ask("english_vo");
    ASSERT_TRUE(pump([&] { return loader->finished; }));
    EXPECT_EQ(slow.calls.load(), 2);
    EXPECT_EQ(loader->error, "");
    ASSERT_TRUE(loader->clip);
    EXPECT_TRUE(loader->clip->hasSamples());
    closeWeb();  // before the proxy stops, which otherwise waits out the kept-alive connection
}

TEST_F(SignedDownloadTest, ATamperedSignatureIsRefusedWith403ThroughTheClient) {
    loader->downloadWhenTold = false;
    loader->ask("english_vo");
    ASSERT_TRUE(pump([&] { return loader->told; }));
    std::string tampered = loader->url;
    ASSERT_GT(tampered.find("signature="), 0u);
    // Swaps the last character for a different one in either case, so the length stays the same
    // but the text always changes.
    tampered.back() = tampered.back() == '0' ? '1' : '0';

    WebOperation download = WebService::current().get(tampered, 10s);
    ASSERT_TRUE(pump([&] { return download.isDone(); }));
    EXPECT_EQ(download.response().result, WebResultKind::ProtocolError);
    EXPECT_EQ(download.response().responseCode, 403);

    // The same URL through the bundle service must fail as well, with the kind of failure in the
    // message but not the signature.
    Async<BundleOpenResult> opened = BundleService::current().openUrl(tampered, 10s);
    ASSERT_TRUE(pump([&] { return opened.isDone(); }));
    EXPECT_FALSE(opened.value().ok());
    EXPECT_NE(opened.value().error().message.find("protocol error"), std::string::npos)
        << opened.value().error().message;
    EXPECT_EQ(opened.value().error().message.find("signature="), std::string::npos)
        << opened.value().error().message;
}

TEST_F(SignedDownloadTest, AFileTheStoreDoesNotHoldYieldsTheEmptyText) {
    loader->ask("klingon_vo");
    ASSERT_TRUE(pump([&] { return loader->finished; }));
    // Shows that an answer did arrive and was empty, rather than the loader finishing without one.
    EXPECT_TRUE(loader->told);
    EXPECT_EQ(loader->url, "");
}

}  // namespace
}  // namespace brindle
