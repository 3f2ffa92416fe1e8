/*
 * Runs the desktop web client against a small HTTP server on its own thread, and against file and
 * archive URLs in the test's folder. The test thread steps the engine until an operation is done,
 * then checks the result kind, bytes, texture or error text. The server must be listening before a
 * test sends a request, and the client must be closed before the server is stopped.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include "crafted_images.hpp"
#include "desktop/backends/web/uri_escape.hpp"
#include "platform/texture.hpp"
#include "remote_integration_fixture.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;

class DesktopWebServiceTest : public testing::RemoteIntegrationTest {
  protected:
    httplib::Server http;
    // Has to be joined before the fixture is destroyed, since destroying a joinable std::thread
    // ends the program.
    std::thread serving;
    int port = 0;

    void SetUp() override {
        RemoteIntegrationTest::SetUp();
        http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'x'), "application/octet-stream");
        });
        http.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "text/plain");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
        });
        // Binding comes before the thread starts, so the port picked by the system is known by the
        // time url() needs it.
        port = http.bind_to_any_port("127.0.0.1");
        // The handlers are registered by now, and the wait that follows keeps SetUp from returning
        // until requests can be answered.
        serving = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // The order matters: the client lets go of its connections, stop() ends the listening
        // loop, and only then can join() return.
        closeWeb();
        http.stop();
        serving.join();
        RemoteIntegrationTest::TearDown();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // Gives a default response after a timeout, with the failure already recorded, so the caller's
    // checks can still run.
    WebResponse await(const WebOperation& op) {
        EXPECT_TRUE(pump([&] { return op.isDone(); }));
        return op.isDone() ? op.response() : WebResponse{};
    }
    std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
};

TEST_F(DesktopWebServiceTest, AnswersGetsAndFormPostsWithTheirResultKinds) {
    // The echo shows the body as it was sent: fields in the given order, the slash in "vo/a b" as
    // %2F and its space as a plus sign.
    WebResponse posted = await(WebService::current().post(
        url("/echo"), {{"app", "BrindleAR"}, {"filepath", "vo/a b"}}, std::chrono::seconds(10)));
    EXPECT_EQ(posted.result, WebResultKind::Success);
    EXPECT_EQ(posted.responseCode, 200);
    EXPECT_EQ(posted.text(), "app=BrindleAR&filepath=vo%2Fa+b");

    // An HTTP error status is a ProtocolError, and the body sent with it stays readable.
    WebResponse missing = await(web.get(url("/missing")));
    EXPECT_EQ(missing.result, WebResultKind::ProtocolError);
    EXPECT_EQ(missing.responseCode, 404);
    EXPECT_EQ(missing.text(), "no such file");

    // Without a server to answer there is a ConnectionError instead. Its text names the URL but
    // leaves out the signature from the query.
    WebResponse refused = await(web.get("http://127.0.0.1:1/x?signature=abcdef"));
    EXPECT_EQ(refused.result, WebResultKind::ConnectionError);
    EXPECT_NE(refused.error.find("http://127.0.0.1:1/x"), std::string::npos) << refused.error;
    EXPECT_EQ(refused.error.find("abcdef"), std::string::npos) << refused.error;
    EXPECT_EQ(web.runningCount(), 0u);
}

TEST_F(DesktopWebServiceTest, TheDownloadCapRefusesLargerAnswersAsDataProcessingErrors) {
    // The operation is kept in a variable because its progress is read after the answer has been
    // taken.
    WebOperation whole = web.get(url("/big"));
    EXPECT_EQ(await(whole).bytes.size(), 100000u);
    EXPECT_FLOAT_EQ(whole.downloadProgress(), 1.0f);
    // The cap is set after the first download, so the same 100000 bytes pass once and are then
    // refused. No partial data may be handed over.
    web.setMaxDownloadBytes(1000);
    WebResponse capped = await(web.get(url("/big")));
    EXPECT_EQ(capped.result, WebResultKind::DataProcessingError);
    EXPECT_TRUE(capped.bytes.empty());
    EXPECT_NE(capped.error.find("download cap"), std::string::npos) << capped.error;
}

TEST_F(DesktopWebServiceTest, LocalFileAndArchiveUrlsGoThroughTheSameService) {
    const std::string file = writeFile("brindle english_desc.json", {'{', '}'});
    const std::string archive = writeFile("app.apk", testing::clipBundleBytes("english_vo"));
    struct Case {
        std::string url;
        WebResultKind result;
    };
    // In the archive form the inner file URL is escaped first, then "!/" and the entry path are
    // added. A local file that does not exist counts as a ConnectionError, not as a ProtocolError.
    const Case cases[] = {
        {web::escapeUri("file://" + file), WebResultKind::Success},
        {"jar:" + web::escapeUri("file://" + archive) + "!/clips/english_vo.wav", WebResultKind::Success},
        {web::escapeUri("file://" + file + ".gone"), WebResultKind::ConnectionError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WebResponse answer = await(web.get(c.url, std::chrono::seconds(10)));
        EXPECT_EQ(answer.result, c.result) << answer.error;
        if (c.result == WebResultKind::Success) {
            EXPECT_FALSE(answer.bytes.empty());
        }
    }
}

TEST_F(DesktopWebServiceTest, TextureDownloadsDecodeThroughTheImageCodec) {
    // 3 by 2 pixels with 4 channels need 24 bytes, here all set to 200.
    Image picture{3, 2, 4, std::vector<uint8_t>(3 * 2 * 4, 200)};
    const std::string png = writeFile("thumb.png", codec.encodePng(picture));
    // Begins like a PNG but breaks off within the signature, so the download succeeds and the
    // decoding fails.
    const std::string broken = writeFile("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    WebResponse decoded = await(web.getTexture(web::escapeUri("file://" + png)));
    ASSERT_EQ(decoded.result, WebResultKind::Success) << decoded.error;
    ASSERT_TRUE(decoded.texture);
    EXPECT_EQ(decoded.texture->width(), 3);
    EXPECT_EQ(decoded.texture->height(), 2);
    // The texture is named after the file without its extension.
    EXPECT_EQ(decoded.texture->name(), "thumb");
    WebResponse refused = await(web.getTexture(web::escapeUri("file://" + broken)));
    EXPECT_EQ(refused.result, WebResultKind::DataProcessingError);
    EXPECT_FALSE(refused.texture);
}

// A few hundred bytes claiming 20000 x 20000 (1.6 GB of RGBA) are refused from the PNG header.
TEST_F(DesktopWebServiceTest, ATextureDownloadOverTheTextureBudgetIsRefusedBeforeDecoding) {
    const std::string huge = writeFile("huge.png", testing::pngClaimingSize(20000, 20000));
    WebResponse refused = await(web.getTexture(web::escapeUri("file://" + huge)));
    // A failed decode gives the same result kind, so the message with the claimed size is what
    // tells this refusal apart.
    EXPECT_EQ(refused.result, WebResultKind::DataProcessingError);
    EXPECT_FALSE(refused.texture);
    EXPECT_NE(refused.error.find("20000x20000 is over the texture budget"), std::string::npos)
        << refused.error;
}

}  // namespace
}  // namespace brindle
