#include "content_server/content_server.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "content_server/url_signer.hpp"
#include "desktop/backends/bundle/bundle.hpp"
#include "desktop/backends/web/web.hpp"

namespace brindle::content_server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using web::WebClient;
using web::WebMethod;
using web::WebResponse;

constexpr const char* kKey = "_Rb3mQw7TzLx2VnHc9PdKs4YgFj6WuNae";
constexpr const char* kSecret = "integration-test-secret";

// The smallest valid WAV: a header and two silent 16-bit mono samples.
std::vector<std::uint8_t> tinyWav() {
    const std::uint8_t bytes[] = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                  'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                  0x40, 0x1f, 0,   0,   0x80, 0x3e, 0, 0, 2,   0,   16,  0,
                                  'd',  'a',  't', 'a', 4,    0,    0, 0, 0,   0,   0,   0};
    return {std::begin(bytes), std::end(bytes)};
}

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class ContentServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(::testing::TempDir()) / "content_server_root";
        outside_ = fs::path(::testing::TempDir()) / "content_server_outside.txt";
        fs::remove_all(root_);
        fs::create_directories(root_ / "vo");
        fs::create_directories(root_ / "story");
        std::ofstream(outside_) << "not for download";
        fs::create_symlink(outside_, root_ / "vo" / "escape_vo");

        bundle::BundleSource pack;
        pack.name = "english_vo";
        pack.objects.push_back({"english_vo", "english_vo.json"});
        const std::string prefab = R"({"VOData":[{"Title":"clips/0_title.wav","Desc":"clips/0_desc.ogg"}]})";
        pack.files["english_vo.json"] = {prefab.begin(), prefab.end()};
        pack.files["clips/0_title.wav"] = tinyWav();
        pack.files["clips/0_desc.ogg"] = {'O', 'g', 'g', 'S', 0, 2};
        ASSERT_TRUE(bundle::writeBundleFile(pack, root_ / "vo" / "english_vo"));
        std::ofstream(root_ / "story" / "1_fox") << "a story bundle";

        ServerConfig config;
        config.port = 0;
        config.contentRoot = root_;
        config.signingSecret = kSecret;
        config.threads = 4;
        config.allowDefaultKey = true;
        server_ = std::make_unique<ContentServer>(config);
        const Status<> started = server_->start();
        ASSERT_TRUE(started) << started.error().message;
    }

    web::RequestId askForUrl(const std::string& filepath, const std::string& key = kKey,
                             const std::string& app = "BrindleAR") {
        return client_.submit({.method = WebMethod::Post,
                               .url = server_->baseUrl() + "/api/v2/getFileSignedUrl",
                               .form = {{"app", app},
                                        {"version", "V3"},
                                        {"device", "Android"},
                                        {"filepath", filepath},
                                        {"key", key}},
                               .timeLimit = 5s});
    }

    WebResponse waitFor(web::RequestId id) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!answers_.contains(id) && std::chrono::steady_clock::now() < deadline) {
            for (auto& [answered, response] : client_.poll()) answers_.emplace(answered, std::move(response));
            std::this_thread::sleep_for(1ms);
        }
        if (!answers_.contains(id)) ADD_FAILURE() << "no answer for request " << id;
        return answers_[id];
    }

    nlohmann::json signingAnswer(const std::string& filepath, const std::string& key = kKey,
                                 const std::string& app = "BrindleAR") {
        const WebResponse response = waitFor(askForUrl(filepath, key, app));
        return nlohmann::json::parse(response.text(), nullptr, false);
    }

    WebResponse download(const std::string& url) {
        return waitFor(client_.submit({.url = url, .timeLimit = 5s, .allowLocalFiles = false}));
    }

    std::string linkTo(const std::string& path, std::int64_t expires) const {
        return server_->baseUrl() + "/store/" + path + "?expires=" + std::to_string(expires) +
               "&signature=" + UrlSigner(kSecret).sign(path, expires);
    }

    fs::path root_;
    fs::path outside_;
    std::unique_ptr<ContentServer> server_;
    WebClient client_;
    std::map<web::RequestId, WebResponse> answers_;
};

TEST_F(ContentServerTest, HandsOutALinkWhoseDownloadOpensAsTheLanguagePack) {
    const nlohmann::json answer = signingAnswer("vo/english_vo");
    ASSERT_EQ(answer.value("code", 0), 200) << answer.dump();
    const std::string url = answer["data"][0]["url"];
    EXPECT_EQ(answer["data"][0]["metadata"]["Key"], "vo/english_vo");
    EXPECT_EQ(answer["data"][0]["metadata"]["Size"], fs::file_size(root_ / "vo" / "english_vo"));

    const WebResponse file = download(url);
    ASSERT_EQ(file.result, WebResultKind::Success) << file.error;
    const auto pack = bundle::Bundle::openBytes(file.body, url);
    ASSERT_TRUE(pack) << pack.error().describe();
    const auto clip = pack.value().assetBytes("clips/0_desc.ogg");
    ASSERT_TRUE(clip);
    EXPECT_EQ(std::vector<std::uint8_t>(clip.value().begin(), clip.value().end()),
              (std::vector<std::uint8_t>{'O', 'g', 'g', 'S', 0, 2}));
    EXPECT_EQ(pack.value().assetBytes("clips/0_title.wav").value().size(), tinyWav().size());
}

TEST_F(ContentServerTest, RefusesTamperedAndExpiredLinksWith403) {
    const std::string url = signingAnswer("story/1_fox")["data"][0]["url"];
    ASSERT_EQ(download(url).status, 200);
    std::string badSignature = url;
    badSignature.back() = badSignature.back() == '0' ? '1' : '0';
    std::string otherFile = url;
    otherFile.replace(otherFile.find("story/1_fox"), 11, "vo/english_vo");
    std::string laterExpiry = url;
    const auto at = laterExpiry.find("expires=") + 8;
    laterExpiry[at] = laterExpiry[at] == '9' ? '8' : '9';
    const std::string noSignature = url.substr(0, url.find("&signature="));
    for (const std::string& tampered : {badSignature, otherFile, laterExpiry, noSignature})
        EXPECT_EQ(download(tampered).status, 403) << tampered;

    EXPECT_EQ(download(linkTo("story/1_fox", unixNow() - 5)).status, 403);
    EXPECT_EQ(download(linkTo("story/1_fox", unixNow() + 60)).status, 200);
}

TEST_F(ContentServerTest, RefusesPathsThatLeaveTheContentRoot) {
    struct Case {
        std::string filepath;
        int code;
    };
    const Case cases[] = {
        {"../content_server_outside.txt", 400},
        {"/etc/passwd", 400},
        {"vo/../../content_server_outside.txt", 400},
        {"vo\\..\\..\\x", 400},
        {"vo/escape_vo", 404},
        {"vo", 404},
        {"", 400},
    };
    for (const Case& c : cases) {
        const nlohmann::json answer = signingAnswer(c.filepath);
        EXPECT_EQ(answer.value("code", 0), c.code) << c.filepath;
        EXPECT_TRUE(answer["data"].empty()) << c.filepath;
    }
    // Even a correctly signed link cannot reach outside the root.
    EXPECT_EQ(download(linkTo("vo/escape_vo", unixNow() + 60)).status, 404);
    EXPECT_EQ(download(linkTo("%2e%2e/content_server_outside.txt", unixNow() + 60)).status, 403);
    const std::string dotted = "../content_server_outside.txt";
    EXPECT_NE(
        download(server_->baseUrl() + "/store/" + dotted + "?expires=" + std::to_string(unixNow() + 60) +
                 "&signature=" + UrlSigner(kSecret).sign(dotted, unixNow() + 60))
            .status,
        200);
}

TEST_F(ContentServerTest, RefusesAWrongKeyOrApplication) {
    EXPECT_EQ(signingAnswer("vo/english_vo", "_wrongKeyxxxxxxxxxxxxxxxxxxxxxxxx").value("code", 0), 401);
    EXPECT_EQ(signingAnswer("vo/english_vo", "").value("code", 0), 401);
    EXPECT_EQ(signingAnswer("vo/english_vo", kKey, "OtherApp").value("code", 0), 401);
}

TEST_F(ContentServerTest, AnswersAnUnknownFileWithCode404InTheJson) {
    const WebResponse response = waitFor(askForUrl("vo/klingon_vo"));
    EXPECT_EQ(response.status, 404);
    const auto answer = nlohmann::json::parse(response.text(), nullptr, false);
    EXPECT_EQ(answer.value("code", 0), 404);
    EXPECT_EQ(answer.value("success", true), false);
    EXPECT_TRUE(answer["data"].empty());
}

TEST_F(ContentServerTest, GivesOverlappingRequestsEachTheLinkToItsOwnFile) {
    const web::RequestId pack = askForUrl("vo/english_vo");
    const web::RequestId story = askForUrl("story/1_fox");
    const auto packAnswer = nlohmann::json::parse(waitFor(pack).text());
    const auto storyAnswer = nlohmann::json::parse(waitFor(story).text());
    EXPECT_EQ(packAnswer["data"][0]["metadata"]["Key"], "vo/english_vo");
    EXPECT_EQ(storyAnswer["data"][0]["metadata"]["Key"], "story/1_fox");
    EXPECT_EQ(download(storyAnswer["data"][0]["url"]).text(), "a story bundle");
    EXPECT_EQ(download(packAnswer["data"][0]["url"]).body.size(), fs::file_size(root_ / "vo" / "english_vo"));
}

TEST_F(ContentServerTest, AnswersAListOfPathsInOrder) {
    const auto answer = signingAnswer(R"(["story/1_fox", "vo/english_vo"])");
    ASSERT_EQ(answer.value("code", 0), 200);
    ASSERT_EQ(answer["data"].size(), 2u);
    EXPECT_EQ(answer["data"][0]["metadata"]["Key"], "story/1_fox");
    EXPECT_EQ(answer["data"][1]["metadata"]["Key"], "vo/english_vo");
}

}  // namespace
}  // namespace brindle::content_server
