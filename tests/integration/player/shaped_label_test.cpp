// A right-to-left interface label as a child sees it: ReplaceUI reads the Hebrew text, the
// desktop shaper puts it in display order, and the player draws exactly the glyphs of the
// display-order text, not those of the stored (logical) order; the player's own boxes too.
#include "desktop/backends/text/font_library.hpp"
#include "desktop/bindings/rtl/text_rtl_shaper.hpp"
#include "localisation/replace_ui.hpp"
#include "localisation/scene_languages.hpp"
#include "platform/file_system.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/settings.hpp"
#include "platform/testing/routed_web_service.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_rect_transform.hpp"
#include "platform/ui_text.hpp"
#include "player_test_support.hpp"

namespace brindle::player::testing {
namespace {

// The scene offers Hebrew, as a scene with a Hebrew language button does.
class HebrewOffered : public Component, public SceneLanguages {
  public:
    bool hasLanguageButton(std::string_view language) const override { return language == "hebrew"; }
};

constexpr const char* kLogical = "שלום עולם";
constexpr const char* kDisplay = "םלוע םולש";
// Three words, each a line of a narrow label, and the sentence's lines in display order with its
// start on the top line (and, as it would be drawn shaped whole and then broken, its end there).
constexpr const char* kSentence = "אבגדהוזח טיכלמנסע פצקרשתאב";
constexpr const char* kStartOnTop = "חזוהדגבא\nעסנמלכיט\nבאתשרקצפ";
constexpr const char* kEndOnTop = "באתשרקצפ\nעסנמלכיט\nחזוהדגבא";

// Wide enough for kLogical on one line, across the 160 pixels of the screen.
constexpr Vec2 kOneLine{160, 100};

class ShapedLabelTest : public PlayerTest {
  protected:
    std::unique_ptr<text::FontLibrary> fonts = text::FontLibrary::load().library;
    ::brindle::testing::RoutedWebService* web = nullptr;

    void SetUp() override {
        PlayerTest::SetUp();
        ASSERT_TRUE(fonts);
        engine().services().setRtl(std::make_unique<TextRtlShaper>(*fonts));
        auto routed = std::make_unique<::brindle::testing::RoutedWebService>(engine());
        web = routed.get();
        engine().services().setWeb(std::move(routed));
        web->route("file:///app/StreamingAssets/Resources/InfoData/brindle_hebrew_ui.json",
                   ::brindle::testing::RoutedWebService::ok(
                       std::string(R"({"data": [{"item_name": "ui", "items": [{"key": "title", "value": ")") +
                       kLogical + R"("}, {"key": "sentence", "value": ")" + kSentence + R"("}]}]})"));
        engine().services().setFiles(std::make_unique<FileSystem>(DataFolders{"", "", "", "/app"}));
        engine().services().settings().setString("language", "hebrew");
    }
    void TearDown() override {
        engine().services().settings().setString("language", "");
        engine().services().setWeb(makeOfflineWebService());
        engine().services().setRtl(makePassThroughShaper());
        PlayerTest::TearDown();
    }
    // The frame of a label holding `text`, or reading the text of `key` through ReplaceUI when
    // `keyed`, in a rectangle of `size` in the middle of the screen.
    gl::Image drawLabel(const std::string& text, bool keyed, ui::Text** out = nullptr,
                        const char* key = "title", Vec2 size = {0, 0}) {
        loadScene([&](Scene& scene) {
            scene.createObject("Languages").addComponent<HebrewOffered>();
            GameObject& canvas = scene.createObject("Canvas");
            canvas.addComponent<ui::RectTransform>();
            canvas.addComponent<ui::Canvas>().setScaleMode(ui::CanvasScaleMode::ConstantPixelSize);
            GameObject& object = scene.createObject("Label", &canvas.transform());
            auto& rect = object.addComponent<ui::RectTransform>();
            rect.setSizeDelta(size);
            auto& label = object.addComponent<ui::Text>();
            label.setText(text);
            label.setFontSize(24);
            label.setAlignment(ui::TextAnchor::MiddleCenter);
            label.setColor(Color::white());
            if (keyed) object.addComponent<ReplaceUI>().key = key;
            if (out) *out = &label;
        });
        frames(3);
        return captureFrame();
    }
};

TEST_F(ShapedLabelTest, AHebrewLabelIsDrawnInDisplayOrder) {
    ui::Text* keyed = nullptr;
    const gl::Image read = drawLabel("", true, &keyed);
    EXPECT_EQ(keyed->text(), kDisplay);
    const gl::Image display = drawLabel(kDisplay, false);
    const gl::Image logical = drawLabel(kLogical, false);
    EXPECT_EQ(player().lastFrame().missingGlyphs, 0u);
    EXPECT_EQ(read.pixels, display.pixels);
    EXPECT_NE(read.pixels, logical.pixels);
}

// A keyed right-to-left label that wraps is broken into lines in reading order, then each line
// is put in display order: read from the right, its top line holds the start of the text. Its
// text stays the one-line display form.
TEST_F(ShapedLabelTest, AWrappedHebrewLabelReadsFromItsTopLine) {
    const Vec2 narrow{180, 200};
    ui::Text* keyed = nullptr;
    const gl::Image read = drawLabel("", true, &keyed, "sentence", narrow);
    EXPECT_EQ(keyed->text(), RtlShaper::current().shape(kSentence, RtlDigits::Contextual, true));
    const gl::Image startFirst = drawLabel(kStartOnTop, false, nullptr, "", narrow);
    const gl::Image endFirst = drawLabel(kEndOnTop, false, nullptr, "", narrow);
    EXPECT_EQ(player().lastFrame().missingGlyphs, 0u);
    EXPECT_EQ(read.pixels, startFirst.pixels);
    EXPECT_NE(read.pixels, endFirst.pixels);
}

// The player's own boxes break a right-to-left text into lines before they put it in display
// order: read from the right, the top line holds the start of the text. (Shaped whole and then
// broken, the top line would hold its end.) Each word here is a line of the narrow box.
TEST_F(ShapedLabelTest, ARightToLeftCameraStatusReadsFromItsTopLine) {
    const auto drawStatus = [&](const std::string& text, bool rightToLeft) {
        loadScene([](Scene&) {});
        player().setCameraStatus(text, rightToLeft);
        frames(1);
        gl::Image frame = captureFrame();
        player().setCameraStatus("");
        return frame;
    };
    const gl::Image status = drawStatus("אבגדהוזח טיכלמנסע פצקרשתאב", true);
    const gl::Image startFirst = drawStatus("חזוהדגבא\nעסנמלכיט\nבאתשרקצפ", false);
    const gl::Image endFirst = drawStatus("באתשרקצפ\nעסנמלכיט\nחזוהדגבא", false);
    EXPECT_EQ(player().lastFrame().missingGlyphs, 0u);
    EXPECT_EQ(status.pixels, startFirst.pixels);
    EXPECT_NE(status.pixels, endFirst.pixels);
}

}  // namespace
}  // namespace brindle::player::testing
