// The content server's HTTP layer under clients that misbehave or push its limits: idle sockets,
// pipelined requests, byte ranges, oversized forms, credentials in the query, hostile log input.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "content_server/content_server.hpp"
#include "content_server/request_log.hpp"
#include "content_server/url_signer.hpp"
#include "desktop/backends/web/web.hpp"
#include "raw_http.hpp"

namespace brindle::content_server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::exchange;
using testing::RawAnswer;
using testing::RawSocket;

constexpr const char* kKey = "_Rb3mQw7TzLx2VnHc9PdKs4YgFj6WuNae";
constexpr const char* kSecret = "http-test-secret";
const std::string kStory = "0123456789abcdefghij";  // 20 bytes: ranges are easy to read

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class ContentServerHttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(::testing::TempDir()) / "content_server_http_root";
        fs::remove_all(root_);
        fs::create_directories(root_ / "story");
        std::ofstream(root_ / "story" / "1_fox") << kStory;
        std::ofstream(root_ / "story" / "2_hen") << "hen";
        config_.port = 0;
        config_.contentRoot = root_;
        config_.signingSecret = kSecret;
        config_.threads = 2;
        config_.allowDefaultKey = true;
    }

    void startServer() {
        server_ = std::make_unique<ContentServer>(config_);
        const Status<> started = server_->start();
        ASSERT_TRUE(started) << started.error().message;
    }

    std::string target(const std::string& path) const {
        const std::int64_t expires = unixNow() + 60;
        return "/store/" + path + "?expires=" + std::to_string(expires) +
               "&signature=" + UrlSigner(kSecret).sign(path, expires);
    }

    static std::string get(const std::string& target, const std::string& extra = "") {
        return "GET " + target + " HTTP/1.1\r\nHost: test\r\n" + extra + "\r\n";
    }

    static std::string post(const std::string& target, const std::string& body) {
        return "POST " + target +
               " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    RawAnswer only(const std::string& request) const {
        const std::vector<RawAnswer> answers = exchange(server_->port(), request);
        if (answers.size() != 1) {
            ADD_FAILURE() << answers.size() << " answers to " << request;
            return {};
        }
        return answers[0];
    }

    fs::path root_;
    ServerConfig config_;
    std::unique_ptr<ContentServer> server_;
};

TEST_F(ContentServerHttpTest, AnswersANormalClientWhileHundredsOfConnectionsSitIdle) {
    config_.maxConnectionsPerAddress = 1000;
    startServer();
    std::vector<std::unique_ptr<RawSocket>> idle;
    for (int i = 0; i < 300; ++i) {
        idle.push_back(std::make_unique<RawSocket>(server_->port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    // Give the server time to take every idle connection in before the real client arrives.
    std::this_thread::sleep_for(200ms);

    // The old server parked a worker on each idle socket until its read timeout: this request
    // then waited for all of them. A generous bound separates "answered" from "queued behind".
    web::WebClient client;
    const web::RequestId id =
        client.submit({.method = web::WebMethod::Post,
                       .url = server_->baseUrl() + config_.signPath,
                       .form = {{"app", "BrindleAR"}, {"filepath", "story/1_fox"}, {"key", kKey}},
                       .timeLimit = 2s});
    std::optional<web::WebResponse> answer;
    while (!answer) {
        for (auto& [answered, response] : client.poll())
            if (answered == id) answer = std::move(response);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(answer->result, WebResultKind::Success) << answer->error;
    const auto json = nlohmann::json::parse(answer->text());
    const std::string url = json["data"][0]["url"];
    const RawAnswer file = only(get(url.substr(url.find("/store/")), "Connection: close\r\n"));
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, kStory);
}

TEST_F(ContentServerHttpTest, DropsAConnectionThatSendsNothing) {
    config_.idleTimeout = 1s;
    startServer();
    RawSocket silent(server_->port());
    ASSERT_TRUE(silent.connected());
    // The server closes it, rather than the read giving up at its own 10 s limit.
    EXPECT_EQ(silent.readToEnd(), "");
    EXPECT_TRUE(silent.closedByServer());
}

TEST_F(ContentServerHttpTest, AnswersFourPipelinedRequestsInOrder) {
    startServer();
    const std::string requests =
        get(target("story/1_fox")) + get("/store/story/1_fox?expires=1&signature=x") +
        get(target("story/2_hen")) + get(target("story/3_cow"), "Connection: close\r\n");
    const std::vector<RawAnswer> answers = exchange(server_->port(), requests);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].body, kStory);
    EXPECT_EQ(answers[1].status, 403);
    EXPECT_EQ(answers[2].status, 200);
    EXPECT_EQ(answers[2].body, "hen");
    EXPECT_EQ(answers[3].status, 404);
}

TEST_F(ContentServerHttpTest, AnswersByteRangesAsRfc9110Says) {
    startServer();
    struct Case {
        std::string range;
        int status;
        std::string contentRange;  // empty: no header
        std::string body;
    };
    const Case cases[] = {
        {"bytes=0-4", 206, "bytes 0-4/20", "01234"},
        {"bytes=15-", 206, "bytes 15-19/20", "fghij"},
        {"bytes=-3", 206, "bytes 17-19/20", "hij"},
        {"bytes=18-999", 206, "bytes 18-19/20", "ij"},
        {"bytes=-50", 206, "bytes 0-19/20", kStory},
        {"bytes=20-", 416, "bytes */20", ""},
        {"bytes=999999999-", 416, "bytes */20", ""},
        {"bytes=99999999999999999999-", 416, "bytes */20", ""},
        {"bytes=-0", 416, "bytes */20", ""},
        {"bytes=0-1,5-6", 200, "", kStory},
        {"bytes=5-2", 200, "", kStory},
        {"lines=1-2", 200, "", kStory},
    };
    for (const Case& c : cases) {
        const RawAnswer answer =
            only(get(target("story/1_fox"), "Range: " + c.range + "\r\nConnection: close\r\n"));
        EXPECT_EQ(answer.status, c.status) << c.range;
        EXPECT_EQ(answer.headers.contains("content-range") ? answer.headers.at("content-range") : "",
                  c.contentRange)
            << c.range;
        EXPECT_EQ(answer.body, c.body) << c.range;
        EXPECT_EQ(answer.headers.at("content-length"), std::to_string(c.body.size())) << c.range;
    }
}

TEST_F(ContentServerHttpTest, TakesFormsUpToExactlyTheConfiguredSize) {
    startServer();
    const std::string form = "app=BrindleAR&filepath=story/1_fox&key=" + std::string(kKey) + "&pad=";
    const std::string atLimit = form + std::string(config_.maxFormBytes - form.size(), 'x');
    ASSERT_EQ(atLimit.size(), 16u * 1024u);
    EXPECT_EQ(only(post(config_.signPath, atLimit)).status, 200);
    EXPECT_EQ(only(post(config_.signPath, atLimit + "x")).status, 413);
}

TEST_F(ContentServerHttpTest, RefusesCredentialsInTheQueryString) {
    startServer();
    const std::string form = "app=BrindleAR&filepath=story/1_fox&key=" + std::string(kKey);
    EXPECT_EQ(only(post(config_.signPath, form)).status, 200);
    for (const std::string& query : {"?key=" + std::string(kKey), std::string("?app=BrindleAR")})
        EXPECT_EQ(only(post(config_.signPath + query, form)).status, 400) << query;
    EXPECT_EQ(only(post(config_.signPath + "?key=" + kKey, "app=BrindleAR&filepath=story/1_fox")).status,
              400);
}

TEST_F(ContentServerHttpTest, EscapesControlBytesInLogLines) {
    std::vector<std::string> lines;
    std::mutex mutex;
    config_.requestLog = [&](std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    };
    startServer();
    only(get("/store/a%0d%0a2026-01-01T00:00:00Z 1.2.3.4 GET /forged 200 ok%1b[2J?expires=1&signature=x",
             "Connection: close\r\n"));
    only(post(config_.signPath, "app=BrindleAR&key=" + std::string(kKey) + "&filepath=vo/missing"));
    server_.reset();

    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        for (const char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
        EXPECT_EQ(line.find('\x7f'), std::string::npos) << line;
    }
    EXPECT_NE(lines[0].find("/store/a\\x0d\\x0a2026"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\\x1b[2J"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("404 not found vo/missing"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find(kKey), std::string::npos) << lines[1];
}

TEST(RequestLog, EscapesEveryByteThatCouldForgeALine) {
    EXPECT_EQ(escapedForLog("plain/path_1.txt"), "plain/path_1.txt");
    EXPECT_EQ(escapedForLog("a\nb\rc\td\x1b[0m\x7f"), "a\\x0ab\\x0dc\\x09d\\x1b[0m\\x7f");
    // A backslash is escaped too, so that a literal "\x0a" in a path cannot pass for an escape.
    EXPECT_EQ(escapedForLog("a\\x0a"), "a\\x5cx0a");
    EXPECT_EQ(escapedForLog(std::string(300, 'p'), 200), std::string(200, 'p') + "...");
}

TEST(ContentServerKey, RefusesToStartWithoutAKeyUnlessTheDefaultIsAllowed) {
    ServerConfig config;
    config.port = 0;
    config.contentRoot = ::testing::TempDir();
    ContentServer refused(config);
    const Status<> refusal = refused.start();
    ASSERT_FALSE(refusal);
    EXPECT_NE(refusal.error().message.find("--key"), std::string::npos) << refusal.error().message;
    EXPECT_NE(refusal.error().message.find(kAccessKeyVariable), std::string::npos) << refusal.error().message;

    config.allowDefaultKey = true;
    ContentServer development(config);
    EXPECT_TRUE(development.start());
    config.allowDefaultKey = false;
    config.accessKey = "_deploymentKey";
    ContentServer deployed(config);
    EXPECT_TRUE(deployed.start());
}

}  // namespace
}  // namespace brindle::content_server
