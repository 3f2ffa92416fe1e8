// Screenshots through the desktop gallery: a press reads the screen of a headless player, the
// gallery stores it as a JPEG in the Pictures folder on its worker thread, and the notice tells
// the answer; a gallery folder that cannot be made answers "not saved".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "capture/share_ar_menu.hpp"
#include "capture/share_coloring_ar.hpp"
#include "desktop/bindings/gallery/desktop_gallery.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "desktop/bindings/player/player.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/scene_manager.hpp"

namespace brindle {
namespace {

// A portrait screen, so a picture of the wrong orientation cannot pass.
constexpr int kWidth = 180;
constexpr int kHeight = 320;

struct Shared {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<player::DesktopPlayer> player;
    std::function<void(Scene&)> build;
};

// One engine and headless player for the process, kept until it ends (as the player tests do).
Shared& shared() {
    static Shared* const instance = [] {
        auto* made = new Shared;
        made->engine = std::make_unique<Engine>();
        made->engine->scenes().setBuildList({"test"});
        made->engine->scenes().setBuilder([made](Scene& scene) {
            made->build(scene);
            return true;
        });
        auto created = player::DesktopPlayer::create(
            *made->engine, {.window = gl::WindowMode::Headless, .width = kWidth, .height = kHeight});
        if (created) made->player = std::move(created).value();
        return made;
    }();
    return *instance;
}

// Which screenshot button is pressed.
struct Button {
    const char* name;
    std::function<void(GameObject&, GameObject&)> add;  // puts the component on the object
    std::function<void(GameObject&)> press;             // presses its button
    std::function<bool(GameObject&)> noticeUp;
    std::function<std::string(GameObject&)> noticeText;
};

template <class C>
Button button(const char* name, void (C::*pressIt)()) {
    return {name,
            [](GameObject& o, GameObject& notice) {
                auto& c = o.addComponent<C>();
                c.notif = &notice;
                c.notifText = notice.getComponent<ui::Text>();
            },
            [pressIt](GameObject& o) { (o.getComponent<C>()->*pressIt)(); },
            [](GameObject& o) { return o.getComponent<C>()->notif->activeSelf(); },
            [](GameObject& o) { return o.getComponent<C>()->notifText->text(); }};
}

class ScreenshotGallery : public ::testing::TestWithParam<Button> {
  protected:
    void SetUp() override {
        Shared& s = shared();
        ASSERT_TRUE(s.player) << "no headless OpenGL context";
        root = std::filesystem::path(::testing::TempDir()) / ("shots-" + std::to_string(++runs));
        std::filesystem::create_directories(root);
    }
    void TearDown() override { shared().engine->services().setGallery(nullptr); }

    // A red screen, the notice panel and the button's component on "Share".
    void loadScene(const gallery::UserFolders& folders) {
        Shared& s = shared();
        s.engine->services().setGallery(std::make_unique<gallery::DesktopGallery>(*s.engine, codec, folders));
        s.build = [this](Scene& scene) {
            auto& camera = scene.createObject("Camera").addComponent<Camera>();
            camera.setClearFlags(CameraClearFlags::SolidColor);
            camera.setBackgroundColor({1, 0, 0, 1});
            GameObject& notice = scene.createObject("Notice");
            notice.addComponent<ui::Text>();
            notice.setActive(false);
            GetParam().add(scene.createObject("Share"), notice);
        };
        ASSERT_TRUE(s.engine->scenes().loadNow("test"));
        frames(2);
    }
    GameObject& share() { return *GameObject::find("Share"); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) shared().engine->step(1.0 / 60);
    }
    // Frames until the notice is up; the gallery answers from its thread, so each frame leaves it
    // a moment. Bounded: a gallery that never answers fails the expectation after it.
    void framesUntilNotice() {
        for (int i = 0; i < 600 && !GetParam().noticeUp(share()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            frames(1);
        }
    }
    std::vector<std::filesystem::path> pictures() const {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& e : std::filesystem::directory_iterator(root / "Pictures" / "Brindle", error))
            found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    DesktopImageCodec codec;
    std::filesystem::path root;
    static inline int runs = 0;
};

TEST_P(ScreenshotGallery, APressKeepsAJpegOfTheWholeScreenAndSaysSo) {
    loadScene({(root / "Pictures").string(), (root / "Videos").string()});
    GetParam().press(share());
    framesUntilNotice();
    ASSERT_TRUE(GetParam().noticeUp(share()));
    EXPECT_EQ(GetParam().noticeText(share()), "Image has been saved");

    const std::vector<std::filesystem::path> saved = pictures();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".jpg");
    std::ifstream file(saved[0], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    Result<Image> image = codec.decode(bytes, ImageBudget::texture());
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image.value().width, kWidth);
    EXPECT_EQ(image.value().height, kHeight);
    const uint8_t* centre =
        &image.value()
             .pixels[static_cast<size_t>(((kHeight / 2) * kWidth + kWidth / 2) * image.value().channels)];
    EXPECT_GT(centre[0], 230) << "the screen was red";
    EXPECT_LT(centre[1], 30);
    EXPECT_LT(centre[2], 30);

    frames(121);  // the notice goes 2 seconds after it came
    EXPECT_FALSE(GetParam().noticeUp(share()));
}

TEST_P(ScreenshotGallery, TwoPressesASecondApartKeepTwoPictures) {
    loadScene({(root / "Pictures").string(), (root / "Videos").string()});
    GetParam().press(share());
    framesUntilNotice();
    frames(60);
    GetParam().press(share());
    for (int i = 0; i < 600 && pictures().size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frames(1);
    }
    EXPECT_EQ(pictures().size(), 2u);
}

// The gallery's Pictures folder is a file: the Brindle folder cannot be made in it.
TEST_P(ScreenshotGallery, AFolderThatCannotBeMadeSaysNotSavedAndLeavesNoFile) {
    std::ofstream(root / "Pictures") << "not a folder";
    loadScene({(root / "Pictures").string(), (root / "Videos").string()});
    GetParam().press(share());
    framesUntilNotice();
    ASSERT_TRUE(GetParam().noticeUp(share()));
    EXPECT_EQ(GetParam().noticeText(share()), "Image has fail to saved");
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "Pictures"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ScreenshotGallery,
                         ::testing::Values(button("ARScene", &ShareARmenu::sharescreenshootfcn),
                                           button("ColouringScene", &ShareColoringAR::screenshootcoloring)),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brindle
