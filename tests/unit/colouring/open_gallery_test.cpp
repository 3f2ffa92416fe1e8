/*
 * Drives OpenGallery through real files: pictures are encoded into a gallery folder under the
 * fixture's data directory, start() builds a scene whose component lists them, and the tests
 * compare the folder, the drawn buttons and the texture that ends up in the material. Tests that
 * expect a list write their files before calling start(), because the names are checked right
 * after its single frame. The material is held by the fixture and the component alike, so the
 * result of a load can be read from the test directly.
 */
#include "colouring/open_gallery.hpp"

#include <gtest/gtest.h>

#include "colouring_scene_fixture.hpp"
#include "platform/gui.hpp"

namespace brindle::testing {
namespace {

class OpenGalleryTest : public ColouringSceneTest {
  protected:
    OpenGallery* saved = nullptr;
    GameObject* astronaut = nullptr;
    std::shared_ptr<Material> material = makeAsset<Material>("dobelSided");

    // The folder needs its trailing slash, since the name is simply appended. The bytes are PNG
    // whatever ending the name has, and a failed write ends only this helper, not the calling
    // test.
    void writePicture(const std::string& folder, const std::string& name, Color32 colour) {
        Image picture{4, 4, 4, {}};
        for (int i = 0; i < 16; ++i)
            picture.pixels.insert(picture.pixels.end(), {colour.r, colour.g, colour.b, 255});
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(FileSystem::writeBytes(folder + name, codec.encodePng(picture)));
    }
    void start(PlatformKind platform = PlatformKind::Desktop) {
        load();
        engine.services().device().platform = platform;
        GameObject& parent = engine.scenes().current().createObject("AstronautParent");
        astronaut = &engine.scenes().current().createObject("Astronaut", &parent.transform());
        // Hidden here, so that a later activeSelf() of true shows that the press did it.
        astronaut->setActive(false);
        GameObject& holder = engine.scenes().current().createObject("SavedModels");
        saved = &holder.addComponent<OpenGallery>();
        saved->mainMaterial = material;
        frames(1);
    }
};

TEST_F(OpenGalleryTest, TheFolderFollowsThePlatformAndIsCreatedWhenMissing) {
    const struct {
        PlatformKind platform;
        std::string folder;
    } cases[] = {{PlatformKind::Android, data + "/Gallery/"},
                 {PlatformKind::IOS, data + "/Gallery/"},
                 {PlatformKind::Desktop, data + "/app/Gallery/"},
                 {PlatformKind::MacPlayer, data + "/app/Gallery/"}};
    for (const auto& c : cases) {
        // Two platforms share each folder, so one left by the case before would pass the creation
        // check without having been created.
        std::filesystem::remove_all(c.folder);
        start(c.platform);
        EXPECT_EQ(saved->thumbTexPath, c.folder) << platformKindName(c.platform);
        EXPECT_TRUE(FileSystem::directoryExists(c.folder)) << platformKindName(c.platform);
        EXPECT_TRUE(saved->nameObject.empty());
    }
}

TEST_F(OpenGalleryTest, OneButtonPerPictureStacksDownTheLeftEdgeUnderTheMainMenuCorner) {
    const std::string folder = data + "/app/Gallery/";
    for (const char* name : {"c.quil", "a.quil", "b.quil"}) writePicture(folder, name, {1, 2, 3, 255});
    // A valid picture with another ending: its absence from the list shows that the name decides,
    // not the content.
    writePicture(folder, "notes.png", {1, 2, 3, 255});
    start();
    EXPECT_EQ(saved->nameObject, (std::vector<std::string>{"a.quil", "b.quil", "c.quil"}));
    std::vector<Gui::DrawCommand> buttons;
    for (const auto& d : engine.gui().drawList())
        if (d.kind == Gui::DrawCommand::Kind::Button) buttons.push_back(d);
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0].text, "Main Menu");
    EXPECT_EQ(buttons[0].rect, (Rect{1152, 0, 128, 72}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[static_cast<size_t>(i + 1)].text, saved->nameObject[static_cast<size_t>(i)]);
        EXPECT_EQ(buttons[static_cast<size_t>(i + 1)].rect,
                  (Rect{0, 72.0f * static_cast<float>(i), 256, 72}));
    }
}

TEST_F(OpenGalleryTest, APressShowsTheModelAndLoadsThePictureWithPngReplacedByQuil) {
    const std::string folder = data + "/app/Gallery/";
    // Entry 0 names the red file, and replacing png turns cat.png.quil into cat.quil.quil, the
    // green one, so the colour tells which file was really loaded.
    writePicture(folder, "cat.png.quil", {250, 0, 0, 255});
    writePicture(folder, "cat.quil.quil", {0, 250, 0, 255});
    ASSERT_TRUE(FileSystem::writeText(folder + "dog.quil", "not a picture"));
    start();
    ASSERT_EQ(saved->nameObject, (std::vector<std::string>{"cat.png.quil", "cat.quil.quil", "dog.quil"}));

    saved->startRoutine(saved->changeMaterial(0));
    saved->startRoutine(saved->changeMaterial(2));  // refused: the first is still loading
    frames(2);
    EXPECT_TRUE(astronaut->activeSelf());
    ASSERT_EQ(web->requests().size(), 1u);
    EXPECT_TRUE(web->requests()[0].url.ends_with("/app/Gallery/cat.quil.quil")) << web->requests()[0].url;
    auto shown = std::dynamic_pointer_cast<Texture2D>(material->mainTexture());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->memoryPixels()[0], (Color32{0, 250, 0, 255}));

    // dog.quil holds plain text, so this load has no picture to deliver.
    saved->startRoutine(saved->changeMaterial(2));
    frames(2);
    EXPECT_EQ(material->mainTexture(), shown);  // a failed load leaves the material as it was
}

}  // namespace
}  // namespace brindle::testing
