/*
 * Runs the web client against a real HTTP server on the loopback address and checks how each kind
 * of outcome is reported. A test submits a request, gets an id back and polls until the answer for
 * that id arrives. The fixture registers one route per behaviour, such as an error status, a
 * delay, a large body or a download that stops halfway. Two of the tests use a promise to hold
 * that last route open, so that they can observe or cancel a request while it runs.
 */
#include "desktop/backends/web/web_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>

#include "local_http_server.hpp"

namespace brindle::web {
namespace {

using namespace std::chrono_literals;

// Takes answers until the one for `id` arrives, keeping the others for later calls; fails rather
// than hangs if it never comes.
class Answers {
  public:
    // Holds the client by reference, so the client must outlive this object.
    explicit Answers(WebClient& client) : client_(client) {}

    // Each poll may return answers to several requests, and all of them are stored, so the answers
    // can be asked for in any order. The stored response is returned as a copy, so asking twice
    // for the same id works. After 10 seconds the test is marked as failed and an empty response
    // is returned.
    WebResponse waitFor(RequestId id) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!taken_.contains(id) && std::chrono::steady_clock::now() < deadline) {
            for (auto& [answered, response] : client_.poll()) taken_.emplace(answered, std::move(response));
            std::this_thread::sleep_for(1ms);
        }
        const auto it = taken_.find(id);
        if (it == taken_.end()) {
            ADD_FAILURE() << "no answer for request " << id;
            return {};
        }
        return it->second;
    }

  private:
    WebClient& client_;
    std::map<RequestId, WebResponse> taken_;
};

// Its store of answers is dropped on return, and with it any answer to another request that was
// polled meanwhile. Use it with one request outstanding; for several, keep one Answers object for
// all of them.
WebResponse waitFor(WebClient& client, RequestId id) {
    return Answers(client).waitFor(id);
}

// The leading :: is needed because brindle::web::testing, from the server header, would otherwise
// hide GoogleTest's namespace.
class WebClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& s = http_.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        // Returns the content type, the raw body and then the decoded fields, so one answer shows
        // both what was sent and how a server understands it.
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string text = req.get_header_value("Content-Type") + "\n" + req.body + "\n";
            for (const auto& [name, value] : req.params) text += name + "=" + value + "\n";
            res.set_content(text, "text/plain");
        });
        s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("internal trouble", "text/plain");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(300ms);
            res.set_content("late", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'b'), "application/octet-stream");
        });
        // Sends the same 4096 bytes as /big, in four chunks of 1024, but without announcing a
        // length, so the client can learn the size only by counting.
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                const std::string chunk(1024, 'c');
                for (int i = 0; i < 4; ++i) sink.write(chunk.data(), chunk.size());
                sink.done();
                return true;
            });
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Announces 2000 bytes and sends them in two halves. The call at offset 1000 waits until
        // the test releases it, or for 5 seconds at most, so a test that stops early does not
        // block the server for good.
        s.Get("/half", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(2000, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         const std::string half(1000, 'h');
                                         if (offset == 1000) release_.wait_for(5s);
                                         sink.write(half.data(), half.size());
                                         return true;
                                     });
        });
        http_.start();
    }

    testing::LocalHttpServer http_;
    std::promise<void> releasePromise_;
    // Initialised from the promise, which therefore has to be declared first. A shared future can
    // be waited on repeatedly, whereas get_future may be called only once.
    std::shared_future<void> release_ = releasePromise_.get_future().share();
};

TEST_F(WebClientTest, GetsABody) {
    WebClient client;
    const RequestId id = client.submit({.url = http_.url("/hello")});
    const WebResponse response = waitFor(client, id);
    EXPECT_EQ(response.result, WebResultKind::Success) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.text(), "hello");
    // Once the answer has been taken, the client no longer reports progress for the id.
    EXPECT_EQ(client.progress(id), std::nullopt);
}

TEST_F(WebClientTest, PostsAFormEncodedInOrder) {
    WebClient client;
    const RequestId id = client.submit({.method = WebMethod::Post,
                                        .url = http_.url("/echo"),
                                        .form = {{"app", "BrindleAR"}, {"filepath", "story/3_fox & hen"}}});
    const WebResponse response = waitFor(client, id);
    EXPECT_EQ(response.result, WebResultKind::Success) << response.error;
    // The first two lines are the header and the encoded body: the slash becomes %2F, spaces
    // become plus signs and the ampersand becomes %26. The last two show that the server decodes
    // them back to the original values.
    EXPECT_EQ(response.text(),
              "application/x-www-form-urlencoded\napp=BrindleAR&filepath=story%2F3_fox+%26+hen\n"
              "app=BrindleAR\nfilepath=story/3_fox & hen\n");
}

TEST_F(WebClientTest, ReportsAnErrorStatusAsAProtocolErrorAndKeepsTheBody) {
    WebClient client;
    const WebResponse response = waitFor(client, client.submit({.url = http_.url("/fail")}));
    EXPECT_EQ(response.result, WebResultKind::ProtocolError);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.text(), "internal trouble");
}

TEST_F(WebClientTest, EndsARequestWhenItsTimeLimitPasses) {
    WebClient client;
    const WebResponse response =
        waitFor(client, client.submit({.url = http_.url("/slow"), .timeLimit = 100ms}));
    EXPECT_EQ(response.result, WebResultKind::ConnectionError);
    EXPECT_EQ(response.connection, ConnectionProblem::TimedOut) << response.error;
}

TEST_F(WebClientTest, TellsARefusedConnectionApartFromATimeout) {
    WebClient client;
    // The address is built while the server runs; once it has stopped, nothing listens on that
    // port and the connection is refused well before the 2 s limit.
    const std::string url = http_.url("/hello");
    http_.stop();
    const WebResponse response = waitFor(client, client.submit({.url = url, .timeLimit = 2s}));
    EXPECT_EQ(response.result, WebResultKind::ConnectionError);
    EXPECT_EQ(response.connection, ConnectionProblem::CouldNotConnect) << response.error;
}

TEST_F(WebClientTest, RefusesBodiesOverTheCapWithOrWithoutAKnownLength) {
    // Both bodies are 4096 bytes, so a cap of 3000 must refuse them and leave no partial body,
    // while the cap of 5000 below must let them through whole.
    WebClient small({.maxDownloadBytes = 3000});
    for (const char* path : {"/big", "/big-chunked"}) {
        const WebResponse response = waitFor(small, small.submit({.url = http_.url(path)}));
        EXPECT_EQ(response.result, WebResultKind::DataProcessingError) << path;
        EXPECT_TRUE(response.body.empty()) << path;
    }
    WebClient raised({.maxDownloadBytes = 5000});
    for (const char* path : {"/big", "/big-chunked"})
        EXPECT_EQ(waitFor(raised, raised.submit({.url = http_.url(path)})).body.size(), 4096u) << path;
}

TEST_F(WebClientTest, ShowsProgressWhileADownloadRuns) {
    WebClient client;
    const RequestId id = client.submit({.url = http_.url("/half")});
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::optional<WebProgress> seen;
    // The counters reach 1000 of 2000 and stay there while the server waits, so the halfway state
    // can be polled for without racing the rest of the download.
    while (std::chrono::steady_clock::now() < deadline) {
        seen = client.progress(id);
        if (seen && seen->received == 1000 && seen->expected == 2000) break;
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->received, 1000u);
    EXPECT_FLOAT_EQ(seen->fraction(), 0.5f);
    // Lets the server send the second half; without it the route would hold the download until its
    // own 5 s wait ran out.
    releasePromise_.set_value();
    EXPECT_EQ(waitFor(client, id).body.size(), 2000u);
}

TEST_F(WebClientTest, AnswersACancelledRequestAsAborted) {
    WebClient client;
    const RequestId id = client.submit({.url = http_.url("/half")});
    // The cancel may come before or during the transfer. Either way an answer must still arrive,
    // so that a caller waiting for this id is not left without one.
    client.cancel(id);
    const WebResponse response = waitFor(client, id);
    releasePromise_.set_value();
    EXPECT_EQ(response.result, WebResultKind::ConnectionError);
    EXPECT_EQ(response.connection, ConnectionProblem::Aborted);
}

TEST_F(WebClientTest, NeverFollowsARedirectOffTheNetwork) {
    WebClient client;
    const WebResponse response = waitFor(client, client.submit({.url = http_.url("/to-file")}));
    EXPECT_NE(response.result, WebResultKind::Success);
    // Lines of the password file start with an account name, so "root:" in the body would mean
    // that the file had been read.
    EXPECT_EQ(response.text().find("root:"), std::string::npos);
}

TEST_F(WebClientTest, ReadsLocalFilesUnlessTheRequestForbidsThem) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "web_client_local.json";
    std::ofstream(path) << "{}";
    WebClient client;
    const WebResponse allowed = waitFor(client, client.submit({.url = "file://" + path.string()}));
    EXPECT_EQ(allowed.result, WebResultKind::Success);
    EXPECT_EQ(allowed.text(), "{}");
    // The same file and URL as the successful read above, so the refusal comes from the flag
    // alone. It is reported as an invalid URL, just like the unsupported ftp scheme below.
    const WebResponse refused =
        waitFor(client, client.submit({.url = "file://" + path.string(), .allowLocalFiles = false}));
    EXPECT_EQ(refused.connection, ConnectionProblem::InvalidUrl);
    const WebResponse other = waitFor(client, client.submit({.url = "ftp://127.0.0.1/x"}));
    EXPECT_EQ(other.connection, ConnectionProblem::InvalidUrl);
}

TEST_F(WebClientTest, AnswersRequestsThatRunTogetherEachWithItsOwnBody) {
    WebClient client;
    // One shared object is needed here: waiting for the big body first may also collect the other
    // two answers, which have to be kept for the later calls.
    Answers answers(client);
    const RequestId hello = client.submit({.url = http_.url("/hello")});
    const RequestId fail = client.submit({.url = http_.url("/fail")});
    const RequestId big = client.submit({.url = http_.url("/big")});
    EXPECT_EQ(answers.waitFor(big).body.size(), 4096u);
    EXPECT_EQ(answers.waitFor(fail).status, 500);
    EXPECT_EQ(answers.waitFor(hello).text(), "hello");
}

}  // namespace
}  // namespace brindle::web
