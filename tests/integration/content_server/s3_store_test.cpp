// The presigned links against a real S3-compatible store: the s3rver fork that checks SigV4
// signatures, started on loopback for each test (tests/support/s3rver, installed by
// scripts/install-deps.sh). Without node or that install the tests are skipped, saying why.
#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "content_server/s3_presigner.hpp"
#include "content_server/signing_service.hpp"
#include "desktop/backends/web/web.hpp"

// POSIX leaves this declaration to the program. StoreProcess::start walks the array, which ends in
// a null pointer, to build the child's environment.
extern char** environ;

namespace brindle::content_server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kBucket = "brindle-content";
constexpr const char* kKey = "_Rb3mQw7TzLx2VnHc9PdKs4YgFj6WuNae";
// The same pair signs the uploads in put() and the links of the service, so both kinds of request
// reach the store under one identity.
const S3Credentials kStoreCredentials{"S3RVER", "S3RVER"};

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Walks PATH from left to right, so "/usr/bin:/opt/bin" tries /usr/bin/node and then
// /opt/bin/node. An unset PATH counts as empty and gives false.
bool nodeOnPath() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        // Without a further colon, `colon` is npos and substr takes all that is left, so the last
        // folder needs no special case.
        const fs::path folder(std::string(rest.substr(0, colon)));
        if (::access((folder / "node").c_str(), X_OK) == 0) return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

// The store as a child process: its standard input is a pipe whose closing stops it.
class StoreProcess {
  public:
    // Closing the pipe has to come first, since that is what asks the store to exit; the loop then
    // waits up to 200 times 10 ms, about two seconds, before the kill.
    ~StoreProcess() {
        if (stdinFd_ >= 0) ::close(stdinFd_);
        // Without a child, pid_ is -1, and that value must not reach the calls below: waitpid
        // would take it as any child and kill as every process it may signal.
        if (pid_ <= 0) return;
        // It exits when its input closes; a store that hangs is ended after a short wait.
        for (int i = 0; i < 200; ++i) {
            // WNOHANG makes this return 0 while the child still runs. Getting the pid back means
            // the child has been reaped, so no zombie stays behind.
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(10ms);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

    // Starts it serving `directory`; the port, or an error saying why it did not start.
    Result<int> start(const fs::path& directory) {
        int input[2];
        int output[2];
        // Close-on-exec keeps the parent's ends out of the child. If the child inherited input[1],
        // it would hold its own standard input open and never see it close. The copies that dup2
        // makes below lose the flag, so standard input and output do survive the exec.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return Error{"no pipe"};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        // NODE_PATH is set here and left out of the copied variables, so the child sees exactly
        // one value for it.
        std::vector<std::string> environment = {std::string("NODE_PATH=") + BRINDLE_S3RVER_MODULES};
        for (char** variable = environ; *variable != nullptr; ++variable)
            if (!std::string_view(*variable).starts_with("NODE_PATH=")) environment.emplace_back(*variable);
        // The pointers are taken only once `environment` is complete: a vector that grows moves
        // its strings, which would leave earlier pointers dangling.
        std::vector<char*> envp;
        for (std::string& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string node = "node", script = BRINDLE_S3RVER_SCRIPT, folder = directory.string(),
                    bucket = kBucket;
        char* argv[] = {node.data(), script.data(), folder.data(), bucket.data(), nullptr};
        // The result is an error number and not -1 with errno. The "p" form looks "node" up on
        // PATH, as nodeOnPath() does.
        const int spawned = ::posix_spawnp(&pid_, "node", &actions, nullptr, argv, envp.data());
        // The child has its own copies by now, so the parent closes its copies of the child's
        // ends. If output[1] stayed open here, a store that died early would never cause an end of
        // file on output[0].
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        // Stored before the result is looked at, so that the destructor closes this end even when
        // the spawn failed.
        stdinFd_ = input[1];
        if (spawned != 0) {
            ::close(output[0]);
            // A failed spawn leaves the pid unspecified; -1 tells the destructor that there is
            // nothing to wait for.
            pid_ = -1;
            return Error{"node did not start"};
        }
        // The first line is "port N"; anything else, or nothing within ten seconds, is a failure.
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{output[0], POLLIN, 0};
            // Each poll waits 100 ms at most, so the deadline is looked at again even when the
            // store prints nothing. A timeout and an interrupted call both just try again.
            if (::poll(&ready, 1, 100) <= 0) continue;
            char buffer[256];
            const ssize_t got = ::read(output[0], buffer, sizeof buffer);
            // End of file means the store closed its output, usually by exiting, so the loop ends
            // at once instead of using up the ten seconds.
            if (got <= 0) break;
            line.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(output[0]);
        if (!line.starts_with("port ")) return Error{"the store did not report its port: " + line};
        // Skips the five characters of "port "; from "port 4568\n" atoi reads 4568 and stops at
        // the newline, so anything read after the first line does no harm.
        return std::atoi(line.c_str() + 5);
    }

  private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
};

// SetUp starts the store and then builds a service that signs for it. A test uploads with put(),
// gets a link with linkFor() and fetches it with download(). Members are destroyed in reverse
// order, so service_ goes before the root and signer it was built from, and the store stops last.
class S3StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!nodeOnPath()) GTEST_SKIP() << "node is not on PATH (scripts/install-deps.sh installs it)";
        if (!fs::exists(fs::path(BRINDLE_S3RVER_MODULES) / "@20minutes" / "s3rver"))
            GTEST_SKIP() << "s3rver is not installed in " << BRINDLE_S3RVER_MODULES
                         << " (scripts/install-deps.sh installs it)";
        // The folder has the same name for each test, so it is emptied first; otherwise objects
        // from an earlier test could still be served.
        const fs::path base = fs::path(::testing::TempDir()) / "s3_store_test";
        fs::remove_all(base);
        fs::create_directories(base / "store");
        fs::create_directories(base / "root");
        // The store reports its port only once it runs, so location_, and the config that copies
        // it, can be filled in only after this.
        const Result<int> port = store_.start(base / "store");
        ASSERT_TRUE(port) << port.error().message;
        location_ = {.bucket = kBucket,
                     .endpoint = "http://127.0.0.1:" + std::to_string(port.value()),
                     .pathStyle = true};
        root_.emplace(base / "root");
        config_.contentRoot = base / "root";
        config_.s3 = location_;
        config_.s3Credentials = kStoreCredentials;
        // With config_.s3 set, links start with the store's endpoint, so neither this address nor
        // the signer's secret shows up in what the tests check.
        service_.emplace(config_, *root_, signer_, "http://unused.invalid");
    }

    // Puts an object through a presigned PUT: the store checks that signature too.
    int put(const std::string& key, const std::string& bytes) {
        const std::string url =
            S3Presigner(location_, kStoreCredentials).presign("PUT", key, unixNow(), 60s).url;
        httplib::Client client(location_.endpoint);
        client.set_connection_timeout(5s);
        client.set_read_timeout(5s);
        // The client already holds scheme, host and port, so the endpoint is cut off the front and
        // only the path and its signed query are sent.
        const auto response =
            client.Put(url.substr(location_.endpoint.size()), bytes, "application/octet-stream");
        // No answer at all becomes -1, which no HTTP status equals, so the caller's comparison
        // with 200 fails.
        return response ? response->status : -1;
    }

    // `now` is passed in so that a test can get a link that was signed in the past.
    std::string linkFor(const std::string& filepath, std::int64_t now) {
        const SignAnswer answer = service_->answer({{"app", "BrindleAR"},
                                                    {"version", "V3"},
                                                    {"device", "Android"},
                                                    {"filepath", filepath},
                                                    {"key", kKey}},
                                                   now);
        // The last argument turns parse exceptions off, so a body that is not JSON gets as far as
        // the status check, which prints it.
        const auto json = nlohmann::json::parse(answer.json, nullptr, false);
        EXPECT_EQ(answer.status, 200) << answer.json;
        // The request log's note names the paths, never the link's query or the credentials.
        for (const char* secret : {"X-Amz", "S3RVER", kKey})
            EXPECT_EQ(answer.note.find(secret), std::string::npos);
        EXPECT_EQ(json["data"][0]["metadata"]["Key"], filepath);
        return json["data"][0].value("url", "");
    }

    web::WebResponse download(const std::string& url) {
        web::WebClient client;
        const web::RequestId id = client.submit({.url = url, .timeLimit = 5s, .allowLocalFiles = false});
        // Longer than the request's own 5 s limit, which leaves the client time to report its
        // timeout as an answer.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            // A poll can hand back several answers, so each is matched against the id that submit
            // returned.
            for (auto& [answered, response] : client.poll())
                if (answered == id) return response;
            std::this_thread::sleep_for(1ms);
        }
        ADD_FAILURE() << "no answer from " << url;
        return {};
    }

    StoreProcess store_;
    S3Location location_;
    ServerConfig config_;
    UrlSigner signer_{"unused"};
    std::optional<ContentRoot> root_;
    std::optional<SigningService> service_;
};

TEST_F(S3StoreTest, ServesTheObjectBehindTheLinkTheServiceHandsOut) {
    // Keys whose segments need encoding check that the store computes the same canonical path.
    const std::string bytes("PK\x03\x04 bundle bytes \x00\xff", 20);
    for (const std::string key : {"vo/english_vo", "story/1_fox (draft)+\xc3\xa9"}) {
        ASSERT_EQ(put(key, bytes), 200) << key;
        const web::WebResponse file = download(linkFor(key, unixNow()));
        ASSERT_EQ(file.status, 200) << key << ": " << file.text();
        EXPECT_EQ(std::string(file.body.begin(), file.body.end()), bytes) << key;
    }
}

TEST_F(S3StoreTest, TheStoreRefusesTamperedAndExpiredLinks) {
    ASSERT_EQ(put("vo/english_vo", "bytes"), 200);
    ASSERT_EQ(put("vo/german_vo", "bytes"), 200);  // so that only the signature can refuse otherKey
    // The unchanged link has to work first, so that the 403s below can be put down to the changes
    // made to it.
    const std::string link = linkFor("vo/english_vo", unixNow());
    ASSERT_EQ(download(link).status, 200);

    std::string badSignature = link;
    // A '0' becomes '1' and any other character becomes '0', so the link differs whatever its
    // signature ends in.
    badSignature.back() = badSignature.back() == '0' ? '1' : '0';
    std::string otherKey = link;
    otherKey.replace(otherKey.find("english_vo"), 10, "german_vo");
    std::string longerLife = link;
    // 17 is the length of "X-Amz-Expires=300". If the default lifetime changes, find returns npos
    // and replace throws.
    longerLife.replace(longerLife.find("X-Amz-Expires=300"), 17, "X-Amz-Expires=900");
    // Signed an hour ago for 300 seconds, this link ran out 3300 seconds before it is used.
    const std::string expired = linkFor("vo/english_vo", unixNow() - 3600);
    for (const std::string& refused : {badSignature, otherKey, longerLife, expired})
        EXPECT_EQ(download(refused).status, 403) << refused;
}

// The service never asks the store, so it keeps the path rules itself: a key the app could not
// have meant gets no link. (No store needed: nothing is downloaded.)
TEST(S3SigningService, RefusesMalformedPathsAndSignsEveryPathOfAList) {
    const fs::path root = fs::path(::testing::TempDir()) / "s3_signing_root";
    fs::create_directories(root);
    ServerConfig config;
    config.contentRoot = root;
    config.s3 = S3Location{.bucket = kBucket, .endpoint = "http://127.0.0.1:9", .pathStyle = true};
    config.s3Credentials = kStoreCredentials;
    const ContentRoot contentRoot(root);
    const UrlSigner signer("unused");
    const SigningService service(config, contentRoot, signer, "http://unused.invalid");
    const auto ask = [&service](const std::string& filepath) {
        return service.answer({{"app", "BrindleAR"}, {"filepath", filepath}, {"key", kKey}}, unixNow());
    };
    // In order: climbing out, an absolute path, climbing out from inside a folder, a backslash, no
    // path at all, and an empty segment.
    for (const std::string path : {"../secret", "/etc/passwd", "vo/../../x", "vo\\x", "", "vo//x"})
        EXPECT_EQ(ask(path).status, 400) << path;

    // `filepath` may also hold a JSON array as text; the answer then has one entry for each path,
    // in the order asked.
    const SignAnswer list = ask(R"(["vo/english_vo", "story/1_fox"])");
    ASSERT_EQ(list.status, 200) << list.json;
    const auto json = nlohmann::json::parse(list.json);
    ASSERT_EQ(json["data"].size(), 2u);
    EXPECT_TRUE(json["data"][0]["url"].get<std::string>().starts_with(
        "http://127.0.0.1:9/brindle-content/vo/english_vo?"));
    EXPECT_TRUE(json["data"][1]["url"].get<std::string>().starts_with(
        "http://127.0.0.1:9/brindle-content/story/1_fox?"));
    // Compares the whole object, so a metadata field besides "Key" would fail too.
    EXPECT_EQ(json["data"][1]["metadata"], nlohmann::json({{"Key", "story/1_fox"}}));
}

}  // namespace
}  // namespace brindle::content_server
