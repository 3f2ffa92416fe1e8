/*
 * Exercises web requests from call to delivered answer, with no network behind them. A test
 * registers a route on the fixture's web service, starts a request, steps frames until the answer
 * arrives and then inspects the operation or its response. Requests made through
 * WebService::current() reach the same routes as those made on web directly. The last test leaves
 * the fixture out and checks the default service that a bare engine starts with.
 */
#include "platform/web.hpp"

#include <gtest/gtest.h>

#include "platform/image_codec.hpp"
#include "platform/texture.hpp"
#include "remote_fixture.hpp"

namespace brindle {
namespace {

using testing::RoutedWebService;

// Decodes the bytes "PIC" as a 2x1 picture (red, then green), anything else fails.
class TinyCodec : public ImageCodec {
  public:
    // Matching the three bytes exactly keeps the codec free of real image parsing; the budget
    // plays no part, so the size limits tested below come from the service.
    Result<Image> decode(const std::vector<uint8_t>& bytes, const ImageBudget&) override {
        if (bytes != std::vector<uint8_t>{'P', 'I', 'C'}) return Error{"not a picture"};
        // Two pixels in one row at four bytes each account for the eight values.
        return Image{2, 1, 4, {255, 0, 0, 255, 0, 255, 0, 255}};
    }
    std::vector<uint8_t> encodePng(const Image&) override { return {}; }
    std::vector<uint8_t> encodeJpeg(const Image&, int) override { return {}; }
};

// Records how far its routine has come, so a test can tell a suspended routine from a resumed one
// by the length of seen.
class Waiter : public Component {
  public:
    std::vector<std::string> seen;
    // The url is taken by value because a coroutine keeps its parameters in its own frame; a
    // reference to the caller's temporary would dangle once the routine is suspended.
    Routine fetch(std::string url) {
        seen.push_back("sent");
        const WebResponse r = co_await WebService::current().get(std::move(url));
        seen.push_back(std::string(webResultKindName(r.result)) + " " + r.text());
    }
};

class WebServiceTest : public testing::RemoteTest {
  protected:
    Waiter* waiter = nullptr;
    void SetUp() override {
        RemoteTest::SetUp();
        // The build function has to be set before loadScene runs it, because that is what fills
        // waiter for the tests.
        build = [this](Scene& s) { waiter = &s.createObject("Waiter").addComponent<Waiter>(); };
        loadScene();
    }
};

TEST_F(WebServiceTest, ARoutineResumesInTheFrameItsAnswerIsDelivered) {
    web.route("http://a.test/*", RoutedWebService::ok("hello")).delayFrames(2);
    waiter->startRoutine(waiter->fetch("http://a.test/greeting"));
    std::vector<std::size_t> perFrame;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        perFrame.push_back(waiter->seen.size());
    }
    // With a delay of two frames the count stays at 1 ("sent") for frames one and two, becomes 2
    // in the third when the answer arrives, and stays there because the routine resumes once.
    EXPECT_EQ(perFrame, (std::vector<std::size_t>{1, 1, 2, 2}));
    EXPECT_EQ(waiter->seen.back(), "success hello");
}

TEST_F(WebServiceTest, ProgressIsZeroWhileWaitingAndOneOnceDone) {
    web.route("http://a.test/x", RoutedWebService::ok("12345")).delayFrames(1);
    WebOperation op = WebService::current().get("http://a.test/x");
    EXPECT_FALSE(op.isDone());
    EXPECT_FLOAT_EQ(op.downloadProgress(), 0.0f);
    frames(2);
    ASSERT_TRUE(op.isDone());
    EXPECT_FLOAT_EQ(op.downloadProgress(), 1.0f);
    EXPECT_EQ(op.downloadedBytes(), 5u);
}

// Each row sends a body through the same route with its own cap and codec. The cap is inclusive:
// with a cap of 4, "abcd" passes and "abcde" fails.
TEST_F(WebServiceTest, CapAndTextureDecodingApplyToEveryBackend) {
    TinyCodec codec;
    struct Case {
        const char* what;
        std::string body;
        bool texture;
        bool withCodec;
        std::uint64_t cap;
        WebResultKind result;
    };
    const Case cases[] = {
        {"under the cap", "abcd", false, false, 4, WebResultKind::Success},
        {"over the cap", "abcde", false, false, 4, WebResultKind::DataProcessingError},
        {"a picture", "PIC", true, true, 64, WebResultKind::Success},
        {"not a picture", "GIF89a", true, true, 64, WebResultKind::DataProcessingError},
        {"no codec", "PIC", true, false, 64, WebResultKind::DataProcessingError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        web.route("http://a.test/file.png*", RoutedWebService::ok(c.body));
        web.setMaxDownloadBytes(c.cap);
        // The codec is a local handed over by address. The last row passes nullptr, so web no
        // longer refers to it when the test ends.
        web.setImageCodec(c.withCodec ? &codec : nullptr);
        WebOperation op = c.texture ? web.getTexture("http://a.test/file.png?sig=s")
                                    : web.get("http://a.test/file.png?sig=s");
        frames(1);
        ASSERT_TRUE(op.isDone());
        EXPECT_EQ(op.response().result, c.result) << op.response().error;
        // The query can carry a signature, so it must stay out of error texts whatever the
        // outcome.
        EXPECT_EQ(op.response().error.find("sig=s"), std::string::npos);
        if (c.result == WebResultKind::DataProcessingError) {
            EXPECT_FALSE(op.response().error.empty());
        }
        if (c.texture && c.result == WebResultKind::Success) {
            const auto& t = op.response().texture;
            ASSERT_TRUE(t);
            EXPECT_EQ(t->width(), 2);
            // The texture is named after the last part of the path, without its extension or
            // query: "/file.png?sig=s" gives "file".
            EXPECT_EQ(t->name(), "file");
            EXPECT_EQ(t->getPixel(1, 0).g, 255);
        } else {
            EXPECT_FALSE(op.response().texture);
        }
    }
}

TEST_F(WebServiceTest, ContinuationsRunOnceInOrderAndLateOnesRunAtOnce) {
    web.route("http://a.test/x", RoutedWebService::status(404, "gone"));
    std::vector<std::string> order;
    WebOperation op = web.get("http://a.test/x");
    op.onDone([&](const WebResponse& r) { order.push_back("first " + std::to_string(r.responseCode)); });
    op.onDone([&](const WebResponse& r) { order.push_back(std::string("second ") + r.text()); });
    frames(3);
    // No frame is stepped after this call, so "late" appears in the list only if a finished
    // operation runs the callback inside onDone itself.
    op.onDone([&](const WebResponse&) { order.push_back("late"); });
    EXPECT_EQ(order, (std::vector<std::string>{"first 404", "second gone", "late"}));
    EXPECT_EQ(op.response().result, WebResultKind::ProtocolError);
}

TEST(WebServiceDefaultTest, WithNoServiceInstalledEveryRequestIsAConnectionErrorAtOnce) {
    Engine engine;  // a fresh engine's web slot holds the default
    WebOperation op = WebService::current().post("http://a.test/x?signature=s", {{"key", "k"}});
    ASSERT_TRUE(op.isDone());
    EXPECT_EQ(op.response().result, WebResultKind::ConnectionError);
    // The error names the address with its query cut off, and the posted fields do not appear in
    // it either.
    EXPECT_EQ(op.response().error, "no web service is installed: http://a.test/x");
}

}  // namespace
}  // namespace brindle
