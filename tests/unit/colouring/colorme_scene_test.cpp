// The generated colouring scene, loaded as the application loads it: every class registered,
// assets from the build's StreamingAssets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/system_classes.hpp"
#include "ar_cards/image_tracker.hpp"
#include "ar_cards/tools_menu.hpp"
#include "capture/share_coloring_ar.hpp"
#include "colouring/ar_coloring_menu.hpp"
#include "colouring/coloring_menu.hpp"
#include "colouring/colouring_paths.hpp"
#include "colouring/gallery_save.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "colouring/mapping_file.hpp"
#include "desktop/backends/web/local_url.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "desktop/bindings/player/audio_clip_loader.hpp"
#include "localisation/button_lang_coloring.hpp"
#include "localisation/lang_generator_colouring.hpp"
#include "localisation/register_localisation.hpp"
#include "localisation/replace_ui.hpp"
#include "platform/builtin_asset_loaders.hpp"
#include "platform/builtin_classes.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/renderer.hpp"
#include "platform/scene_file.hpp"
#include "platform/testing/routed_web_service.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_rect_transform.hpp"
#include "platform/ui_text.hpp"
#include "shell/exit_menu.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;

// Loads the generated ColorMe scene from its JSON with the real class registry and asset loaders,
// where other tests build their objects by hand. A wrong reference or a missing object in the
// generated file therefore shows up here.
class ColorMeSceneTest : public ::testing::Test {
  protected:
    Engine engine;
    DesktopImageCodec codec;
    ClassRegistry classes;
    AssetDatabase assets;
    std::shared_ptr<FolderAssetSource> source =
        std::make_shared<FolderAssetSource>(BRINDLE_STREAMING_ASSETS_DIR);
    // The builder can return just a bool, so the loader's message is kept here for the assertion
    // in SetUp to print.
    std::string loadErrors;
    // One folder per test: the tests of this suite run side by side.
    fs::path data =
        fs::temp_directory_path() /
        ("brindle_colorme_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override {
        // Clears what an interrupted earlier run of the same test may have left, since TearDown
        // would not have run then.
        fs::remove_all(data);
        registerSystemClasses(classes);
        registerSystemAssetLoaders(assets, codec);
        player::registerAudioClipLoader(assets);
        assets.setDefaultSource(source);
        // Saves go to this test's own temporary folder, while the packaged assets are read from
        // the build.
        engine.services().setFiles(
            std::make_unique<FileSystem>(DataFolders{data.string(), BRINDLE_STREAMING_ASSETS_DIR, "", ""}));
        engine.scenes().setBuildList({"ColorMe"});
        engine.scenes().setBuilder([this](Scene& scene) {
            SceneFileLoader loader(classes, assets, *source);
            const auto text = FileSystem::readText(BRINDLE_GENERATED_COLORME_SCENE);
            if (!text) return false;
            auto loaded = loader.loadScene(scene, nlohmann::json::parse(*text), "ColorMe.scene.json");
            loadErrors = loaded ? "" : loaded.error().message;
            return loaded.ok();
        });
        ASSERT_TRUE(engine.scenes().loadNow("ColorMe")) << loadErrors;
        // One frame lets the components start before a test looks at them.
        engine.step(1.0 / 60);
    }
    void TearDown() override { fs::remove_all(data); }
};

TEST_F(ColorMeSceneTest, EveryPageHasTheColouringLayoutAndSharesItsMaterialWithItsModel) {
    auto trackers = findObjectsOfType<ImageTracker>(true);
    // The true asks for inactive objects as well. The expected count of 26 pages comes back below
    // for the materials, the gallery holders and the menu lists.
    ASSERT_EQ(trackers.size(), 26u);
    std::set<const Material*> materials;
    std::set<std::string> targetNames;
    for (ImageTracker* tracker : trackers) {
        const std::string page = tracker->name();
        EXPECT_FALSE(tracker->isCardTarget()) << page;
        // Gallery files are named like 0_Astronaut_.jpg, with underscores around the page name, so
        // a page name must not contain one itself.
        EXPECT_EQ(page.find('_'), std::string::npos) << page;
        Transform& target = tracker->transform();
        // Asserted before the children are reached by index. Child 1 is the upright holder with
        // the model in it, child 2 the turned holder, empty at first, and child 3 starts hidden.
        ASSERT_GE(target.childCount(), 4) << page;
        Transform& model = target.child(1).child(0);
        EXPECT_EQ(model.gameObject().name(), page);
        auto* renderer = model.gameObject().getComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << page;
        ASSERT_TRUE(tracker->ColoringMaterial) << page;
        // The pointers are compared, not the contents: tracker and model have to hold the same
        // material object for a change through one to show on the other.
        EXPECT_EQ(renderer->sharedMaterial().get(), tracker->ColoringMaterial.get()) << page;
        EXPECT_EQ(tracker->ColoringMaterial->shaderName(), "dobelSided");
        EXPECT_NE(model.gameObject().getComponent<AudioSource>(), nullptr) << page;
        EXPECT_EQ(target.child(2).childCount(), 0) << page;
        EXPECT_FALSE(target.child(3).gameObject().activeSelf()) << page;
        // Collecting pointers in a set drops duplicates, so a size of 26 after the loop proves
        // that no two pages share a material.
        materials.insert(tracker->ColoringMaterial.get());
        targetNames.insert(tracker->gameObject().getComponent<ImageTargetBehaviour>()->databaseName());
    }
    EXPECT_EQ(materials.size(), 26u);
    EXPECT_TRUE(targetNames.contains("Page_Astronaut"));
    EXPECT_TRUE(targetNames.contains("Page_Police Officer"));
    EXPECT_EQ(GameObject::find("GalleryModels")->transform().childCount(), 26);
    EXPECT_EQ(GameObject::find("GalleryModels")->transform().child(0).gameObject().name(), "Astronaut");
    for (const char* name : {"menuControl", "Main", "Canvas/GalleryView/List/Entry", "Canvas/Panels/11"})
        EXPECT_NE(currentScene().findByPath(name, true), nullptr) << name;
}

TEST_F(ColorMeSceneTest, AFoundPageShowsItsModelHandsItselfOverAndAPressStartsACapture) {
    auto* capture = findObjectOfType<GetUVMeshFromMarker>(true);
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(capture->ShowButtons);
    EXPECT_FALSE(capture->ShowButtons->activeSelf());
    // The return value is the number of targets with that name, so 1 also shows that the name is
    // unique in the scene.
    EXPECT_EQ(ImageTargetBehaviour::setTrackedByName("Page_Doctor", true), 1);
    engine.step(1.0 / 60);
    GameObject* model = currentScene().findByPath("Pages/Doctor/Model/Doctor", true);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->activeInHierarchy());
    EXPECT_TRUE(model->getComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(capture->ShowButtons->activeSelf());
    // Finding the page passes its name and its transform to the capture component, which needs
    // both before the button is pressed.
    EXPECT_EQ(capture->TextureName, "Doctor");
    EXPECT_EQ(capture->coorParent.get(), &currentScene().findByPath("Pages/Doctor", true)->transform());
    // Child 0 of ShowButtons is the capture button. `press` reports whether the press was taken,
    // so a disabled button would end the test here.
    ASSERT_TRUE(capture->ShowButtons->transform().child(0).gameObject().getComponent<ui::Button>()->press());
    EXPECT_TRUE(capture->capturing());
    // The model's material starts on "dobelSided", as the layout test checks; once a capture is
    // under way, the one held here uses the colouring shader.
    EXPECT_EQ(capture->matColoring->shaderName(), "Sample/Coloring3D");
}

TEST_F(ColorMeSceneTest, TheLanguagePopupHasAButtonPerLanguageAndEveryLabelKeyIsAColouringKey) {
    LangGeneratorColouring* lg = GameObject::find("Main")->getComponent<LangGeneratorColouring>();
    ASSERT_NE(lg, nullptr);
    // These references are checked together and fatally, because the lines below go through some
    // of them.
    ASSERT_TRUE(lg->popup && lg->load && lg->roudedObj && lg->ParentDummyObjBtn && lg->cnvs && lg->progress);
    const std::vector<std::string> languages{"english", "english_uk", "turki",   "japanese",
                                             "korean",  "arabic",     "persian", "hebrew"};
    ASSERT_EQ(lg->listBtnLang.size(), languages.size());
    // The order matters as well as the set: button i has to carry the name of language i and hang
    // under the common parent.
    for (size_t i = 0; i < languages.size(); ++i) {
        GameObject& button = *lg->listBtnLang[i];
        EXPECT_EQ(button.name(), languages[i]);
        EXPECT_EQ(&button.transform().parent()->gameObject(), &lg->ParentDummyObjBtn->gameObject());
        EXPECT_NE(button.getComponent<buttonLangColoring>(), nullptr);
        // The first button has one child more than the others, and the object of `roudedObj` bears
        // that same first language's name.
        EXPECT_EQ(button.transform().childCount(), i == 0 ? 2 : 1) << languages[i];
    }
    EXPECT_EQ(lg->roudedObj->gameObject().name(), "english");

    std::ifstream in(BRINDLE_UI_KEYS);
    const nlohmann::json index = nlohmann::json::parse(in);
    std::set<std::string> keys;
    // The index covers other scenes too, so the entries are narrowed to those whose scene text
    // contains "ColorMe".
    for (const auto& entry : index.at("keys"))
        if (entry.at("scene").get<std::string>().find("ColorMe") != std::string::npos)
            keys.insert(entry.at("key").get<std::string>());
    std::set<std::string> used;
    for (ReplaceUI* label : findObjectsOfType<ReplaceUI>(true)) {
        // The check runs in two directions: a label may not use a key from outside the colouring
        // set, and the nine keys listed below must each be on some label. An indexed key that no
        // label uses is not reported.
        used.insert(label->key);
        EXPECT_TRUE(keys.contains(label->key)) << label->key;
        EXPECT_NE(label->gameObject().getComponent<ui::Text>(), nullptr) << label->key;
    }
    for (const char* key :
         {"menu_language", "language_title", "language_apply", "language_close", "language_loading",
          "colour_capture", "colour_save", "colour_gallery", "menu_back"})
        EXPECT_TRUE(used.contains(key)) << key;
}

// Help opens a panel that says what to do: its title, then the steps in the order they are
// done, top to bottom, each in the current language's text of its own key.
TEST_F(ColorMeSceneTest, HelpOpensAPanelWithItsTitleAndTheStepsInOrder) {
    GameObject* help = currentScene().findByPath("Canvas/AR/Help", true);
    ASSERT_NE(help, nullptr);
    // Help is pressed through its button, so the binding stored in the scene is tested along with
    // the panel.
    ASSERT_TRUE(help->getComponent<ui::Button>()->press());
    GameObject* panel = currentScene().findByPath("Canvas/Panels/0", true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());

    std::vector<std::string> keys;
    std::vector<float> tops;
    for (int i = 0; i < panel->transform().childCount(); ++i) {
        GameObject& child = panel->transform().child(i).gameObject();
        const ReplaceUI* keyed = child.getComponent<ReplaceUI>();
        const ui::Text* label = child.getComponent<ui::Text>();
        // Children without both a key and a text, such as plain graphics, are not steps and are
        // passed over.
        if (!keyed || !label) continue;
        keys.push_back(keyed->key);
        EXPECT_FALSE(label->text().empty()) << keyed->key;
        const ui::RectTransform* rect = child.getComponent<ui::RectTransform>();
        // Screen y grows upwards, so the top edge is y plus height, and the first line has the
        // largest value.
        tops.push_back(rect->screenRect().y + rect->screenRect().height);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"menu_instructions", "colour_help_colour", "colour_help_show",
                                        "colour_help_capture", "colour_help_save", "colour_help_gallery"}));
    // Starts at 1 to compare each line with the one before it; equal tops fail too, which catches
    // two lines laid on top of each other.
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_LT(tops[i], tops[i - 1]) << keys[i];
}

// The menus reach the scene's own objects: a field left unset or pointing at the wrong object
// makes a button do nothing or move the models into the wrong holders.
TEST_F(ColorMeSceneTest, TheMenusAndTheGalleryAreWiredToTheScenesObjects) {
    auto* menu = GameObject::find("menuControl")->getComponent<ColoringMenu>();
    ASSERT_NE(menu, nullptr);
    // Sizes are asserted before the lists are indexed. Entry 0 is the AR view and entry 1 the
    // gallery view, the two that opening and closing the gallery swap.
    ASSERT_EQ(menu->Menu.size(), 2u);
    EXPECT_EQ(menu->Menu[0].get(), currentScene().findByPath("Canvas/AR", true));
    auto* gallery = menu->Menu[1] ? menu->Menu[1]->getComponent<GallerySave>() : nullptr;
    ASSERT_NE(gallery, nullptr);
    EXPECT_FALSE(menu->Menu[1]->activeSelf());
    ASSERT_TRUE(menu->cliks);
    // The click source sits on a child object and the music on the menu's own, which keeps them
    // two separate sources for `mute` to switch.
    EXPECT_EQ(&menu->cliks->gameObject(), currentScene().findByPath("menuControl/Click", true));
    ASSERT_NE(menu->music(), nullptr);
    EXPECT_EQ(&menu->music()->gameObject(), &menu->gameObject());
    EXPECT_TRUE(menu->music()->loop());
    EXPECT_TRUE(menu->camera && menu->camera->gameObject().name() == "Camera");
    EXPECT_TRUE(menu->arvrbtn && menu->Panelgallery);

    // Models, pages, gallery holders and materials are parallel lists joined by index alone. One
    // list in another order would put a model in another page's holder or a picture on the wrong
    // material, so the loop checks all four at each index.
    ASSERT_EQ(menu->Object3dList.size(), 26u);
    ASSERT_EQ(menu->MarkerList.size(), 26u);
    ASSERT_TRUE(menu->galleryParent);
    ASSERT_EQ(gallery->ColoringMaterial.size(), 26u);
    for (int k = 0; k < 26; ++k) {
        const size_t i = static_cast<size_t>(k);
        Transform* page = menu->MarkerList[i].get();
        ASSERT_TRUE(page && menu->Object3dList[i]) << k;
        // At load the models stand upright, so the listed model must be the first child of the
        // page's child 1.
        EXPECT_EQ(menu->Object3dList[i].get(), &page->child(1).child(0)) << k;
        EXPECT_EQ(menu->galleryParent->child(k).gameObject().name(), page->gameObject().name()) << k;
        EXPECT_EQ(gallery->ColoringMaterial[i].get(),
                  page->gameObject().getComponent<ImageTracker>()->ColoringMaterial.get())
            << k;
    }

    ASSERT_EQ(gallery->galleryMenu.size(), 5u);
    for (const auto& slot : gallery->galleryMenu) EXPECT_TRUE(slot);
    // Slot 2 has to be the very object whose children hold the models, or the gallery would show
    // and hide something else.
    EXPECT_EQ(gallery->galleryMenu[2].get(), &menu->galleryParent->gameObject());
    ASSERT_TRUE(gallery->ContentImage && gallery->DummyImage && gallery->getUVMeshFromMarker);
    // The entry template stays hidden; the list shows copies of it.
    EXPECT_FALSE(gallery->DummyImage->activeSelf());
    EXPECT_NE(gallery->DummyImage->getComponent<ui::Image>(), nullptr);
    auto* entryButton = gallery->DummyImage->getComponent<ui::Button>();
    ASSERT_NE(entryButton, nullptr);
    ASSERT_EQ(entryButton->onClick().persistentCalls.size(), 2u);
    // Both calls bound to the entry pass the entry's own object as their argument, which is how
    // the called methods learn which picture was pressed.
    for (const PersistentCall& c : entryButton->onClick().persistentCalls)
        EXPECT_EQ(c.argument.object.get(), gallery->DummyImage.get()) << c.method;
    // Child 0 is the capture button pressed in the test above; child 1, its neighbour, needs an
    // image as well as a button.
    Transform& showButtons = gallery->getUVMeshFromMarker->ShowButtons->transform();
    EXPECT_NE(showButtons.child(1).gameObject().getComponent<ui::Button>(), nullptr);
    EXPECT_NE(showButtons.child(1).gameObject().getComponent<ui::Image>(), nullptr);

    GameObject* main = GameObject::find("Main");
    auto* panels = main->getComponent<ARColoringMenu>();
    ASSERT_NE(panels, nullptr);
    ASSERT_EQ(panels->panerARObj.size(), 12u);
    // A panel's index is also its object name, so `openARpanel(3)` has to open Canvas/Panels/3. A
    // shifted list would open the wrong panel without any error.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(panels->panerARObj[static_cast<size_t>(i)].get(),
                  currentScene().findByPath("Canvas/Panels/" + std::to_string(i), true));
    EXPECT_TRUE(panels->arpanel);
    // The Get the cards tool opens this address, so an empty one would leave that button with
    // nowhere to go.
    EXPECT_FALSE(panels->cardInfoAddress.empty());
    auto* share = main->getComponent<ShareColoringAR>();
    ASSERT_TRUE(share && share->notif && share->notifText);
    EXPECT_FALSE(share->notif->activeSelf());
    auto* exit = main->getComponent<exitMenu>();
    ASSERT_TRUE(exit && exit->textureExit);
    EXPECT_FALSE(exit->textureExit->activeSelf());
}

// Gives an empty string when the object, its image or the sprite is missing, so a broken path
// fails the name comparison and does not crash the test.
std::string spriteOf(const char* path) {
    GameObject* object = GameObject::find(path);
    auto* image = object ? object->getComponent<ui::Image>() : nullptr;
    return image && image->sprite() ? image->sprite()->name() : "";
}

// A missing object or button counts as a failed press, which lets callers assert on the path and
// the press in one go.
bool pressButton(const char* path) {
    GameObject* object = GameObject::find(path);
    auto* button = object ? object->getComponent<ui::Button>() : nullptr;
    return button && button->press();
}

// The tools' icon opens its panel and shows the open picture; each tool does its job and closes
// the panel with the closed picture back; the icon pressed again closes an open panel.
TEST_F(ColorMeSceneTest, TheToolsIconOpensItsPanelAndEachToolClosesIt) {
    auto* tools = GameObject::find("menuControl")->getComponent<toolsMenu>();
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->SPganti.size(), 4u);
    // A null sprite would blank the icon when it is swapped in, so all four are checked before the
    // first press.
    for (const auto& sprite : tools->SPganti) EXPECT_NE(sprite, nullptr);
    const char* icon = "Canvas/AR/Tools/Group0/Icon";
    GameObject* panel = currentScene().findByPath("Canvas/AR/Tools/Group0/Panel", true);
    ASSERT_NE(panel, nullptr);
    GameObject* help = currentScene().findByPath("Canvas/Panels/0", true);
    EXPECT_EQ(spriteOf(icon), "tools_help_closed");
    EXPECT_FALSE(panel->activeSelf());

    // Two presses of the same icon, one to open and one to close; the panel and the picture are
    // checked after both, as they have to change together.
    ASSERT_TRUE(pressButton(icon));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(spriteOf(icon), "tools_help_open");
    ASSERT_TRUE(pressButton(icon));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(spriteOf(icon), "tools_help_closed");

    // The panel is opened again before each tool, because the tool before it, or the icon, has
    // closed it.
    ASSERT_TRUE(pressButton(icon));
    ASSERT_TRUE(pressButton("Canvas/AR/Tools/Group0/Panel/Instructions"));
    // The Instructions tool opens Panels/0, the same panel that the Help button opens.
    EXPECT_TRUE(help->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(spriteOf(icon), "tools_help_closed");

    ASSERT_TRUE(pressButton(icon));
    ASSERT_TRUE(pressButton("Canvas/AR/Tools/Group0/Panel/GetCards"));
    // The cast is to a reference, so if the engine's browser were not the recording one, it would
    // throw and fail the test instead of giving a null pointer.
    const auto& opened = dynamic_cast<RecordingBrowser&>(engine.services().browser()).opened;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], GameObject::find("Main")->getComponent<ARColoringMenu>()->cardInfoAddress);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(spriteOf(icon), "tools_help_closed");
}

// The "Saved" notice goes two seconds after each showing; a showing again in between starts the
// two seconds over. The tools panel opened closes a help panel it could cover.
TEST_F(ColorMeSceneTest, TheSavedNoticeGoesAfterTwoSecondsAndTheToolsPanelClosesAnOpenHelpPanel) {
    GameObject* saved = currentScene().findByPath("Canvas/AR/Saved", true);
    ASSERT_NE(saved, nullptr);
    auto wait = [&](double seconds) {
        // Turns seconds into whole frames. The added half rounds to the nearest, so 0.6 s gives 36
        // frames even if the product comes out a hair below 36.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.step(1.0 / 60);
    };
    saved->setActive(true);
    wait(1.5);
    EXPECT_TRUE(saved->activeSelf());
    // Switched off first because activating an object that is already active is no new showing and
    // would not start the time again.
    saved->setActive(false);
    saved->setActive(true);
    // This ends 3 s after the first showing but 1.5 s after the second. A timer left over from the
    // first would have hidden the notice at 2 s.
    wait(1.5);
    EXPECT_TRUE(saved->activeSelf()) << "shown again at 1.5 s: it stays until 3.5 s";
    // Brings the second showing to 2.1 s, a little past its end, so the check does not hang on the
    // exact frame.
    wait(0.6);
    EXPECT_FALSE(saved->activeSelf());

    GameObject* help = currentScene().findByPath("Canvas/Panels/0", true);
    ASSERT_TRUE(pressButton("Canvas/AR/Help"));
    EXPECT_TRUE(help->activeSelf());
    ASSERT_TRUE(pressButton("Canvas/AR/Tools/Group0/Icon"));
    EXPECT_FALSE(help->activeSelf());
    EXPECT_TRUE(currentScene().findByPath("Canvas/AR/Tools/Group0/Panel", true)->activeSelf());
}

// Folds the 0 to 360 range of the Euler angle into -180 to 180, so a turn to the left reads as 240
// - 360 = -120 and a tiny negative angle does not read as nearly 360.
float yaw(const Transform& t) {
    const float y = t.eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

// In the gallery's viewer a finger turns the gallery camera about the shown model, a degree per
// pixel, while the model itself stays put (the page models' own touch is off in the gallery),
// and two fingers zoom it; back in the AR view the page models' touch is on again.
TEST_F(ColorMeSceneTest, InTheGalleryViewerADragTurnsTheCameraAboutTheShownModelAndAPinchZoomsIt) {
    // The list copies its entry template through the application's class registry.
    registerSystemClasses(ClassRegistry::instance());
    // The gallery reads its pictures through the web service, as local URLs.
    auto routed = std::make_unique<testing::RoutedWebService>(engine);
    // The web service needs the codec to turn the bytes of the saved JPEG into a texture.
    routed->setImageCodec(&codec);
    // Answers file URLs by reading the disk and copies the reply field by field, since the local
    // reader has a response type of its own. The body is moved because the local reply is dropped
    // right after.
    routed->route("file://*", [](const WebRequest& request) {
        web::WebResponse local = web::readLocalUrl(request.url, 1u << 20);
        WebResponse answer;
        answer.result = local.result;
        answer.responseCode = local.status;
        answer.bytes = std::move(local.body);
        return answer;
    });
    engine.services().setWeb(std::move(routed));
    // A plain 8 by 8 picture with four channels, 256 bytes in all; its content does not matter to
    // the touches tested here.
    Image picture{8, 8, 4, std::vector<std::uint8_t>(8 * 8 * 4, 200)};
    // The folder has to exist before the two files are written into it.
    fs::create_directories(galleryFolder(data.string()));
    ASSERT_TRUE(
        FileSystem::writeBytes(galleryPicturePath(data.string(), 0, "Astronaut"), codec.encodeJpeg(picture)));
    // A gallery picture goes with a mapping file of the same index and page name, so both are
    // written. Index 0 is Astronaut's place in the page lists.
    ASSERT_TRUE(FileSystem::writeText(galleryMappingPath(data.string(), 0, "Astronaut"),
                                      writeMappingFile(SavedTextureMeta{})));
    ASSERT_TRUE(pressButton("Canvas/AR/OpenGallery"));
    // The frame lets the list load its picture and create the entry, which is named after the file
    // plus its number in the list: 0_Astronaut_.jpg_0.
    engine.step(1.0 / 60);
    ASSERT_TRUE(pressButton("Canvas/GalleryView/List/Content/0_Astronaut_.jpg_0"));
    engine.step(1.0 / 60);
    GameObject* touch = currentScene().findByPath("ModelTouch", true);
    ASSERT_NE(touch, nullptr);
    EXPECT_FALSE(touch->activeSelf());
    Transform& rig = GameObject::find("GalleryRig")->transform();
    Transform& holders = GameObject::find("GalleryModels")->transform();
    // While the gallery is open, the model hangs in its gallery holder and no longer under its
    // page, hence the doubled name in the path.
    GameObject* model = GameObject::find("GalleryModels/Astronaut/Astronaut");
    ASSERT_NE(model, nullptr);

    // Queues the input of one frame and then runs that frame, so down, moves and up reach the
    // engine as separate steps, as they would from a real finger.
    auto step = [&](auto queue) {
        queue(engine.input());
        engine.step(1.0 / 60);
    };
    // Over the model, left of the right-hand column and above the bottom bar.
    step([](Input& in) { in.touchDown(0, {300, 400}); });
    // A move without distance, so the drag below starts from a known position with nothing turned
    // yet.
    step([](Input& in) { in.touchMove(0, {300, 400}); });
    step([](Input& in) { in.touchMove(0, {360, 410}); });
    step([](Input& in) { in.touchMove(0, {420, 380}); });
    step([](Input& in) { in.touchUp(0, {420, 380}); });
    // The finger went from x = 300 to 420, which is 120 pixels and so 120 degrees, in the opposite
    // direction. Its vertical movement leaves the yaw alone.
    EXPECT_NEAR(yaw(rig), -120, 1e-2);
    EXPECT_NEAR(yaw(model->transform()), 0, 1e-3) << "the camera circles the model, which stays";
    // The camera still faces the model's axis from the same distance.
    const Transform& camera = GameObject::find("GalleryRig/Camera")->transform();
    const Vec3 toModel = model->transform().position() - camera.position();
    const Vec3 forward = camera.transformDirection({0, 0, 1});
    // This is the cross product of the two directions on the ground plane, which is zero when they
    // lie along one line. Height is left out, since the camera may look at the model from above or
    // below.
    EXPECT_NEAR(forward.x * toModel.z - forward.z * toModel.x, 0, 1e-3);

    step([](Input& in) {
        in.touchDown(0, {400, 400});
        in.touchDown(1, {600, 400});
    });
    // The fingers go from 200 to 300 pixels apart, and 300 / 200 gives the scale of 1.5 checked
    // below. The zoom lands on the common parent of the holders, not on the model.
    step([](Input& in) {
        in.touchMove(0, {350, 400});
        in.touchMove(1, {650, 400});
    });
    step([](Input& in) {
        in.touchUp(0, {350, 400});
        in.touchUp(1, {650, 400});
    });
    EXPECT_NEAR(holders.localScale().x, 1.5f, 1e-4);

    // Leaving takes two steps, from the viewer to the list and then out of the gallery; the page
    // models' touch is checked after the second.
    ASSERT_TRUE(pressButton("Canvas/GalleryView/ViewerButtons/BackToList"));
    ASSERT_TRUE(pressButton("Canvas/GalleryView/ListButtons/Close"));
    EXPECT_TRUE(touch->activeSelf());
}

// A button with no binding does nothing when pressed. The stereo button waits for the stereo
// viewer mode, which the colouring scene does not have yet.
TEST_F(ColorMeSceneTest, EveryButtonButTheStereoSwitchIsBound) {
    int buttons = 0;
    for (ui::Button* b : findObjectsOfType<ui::Button>(true)) {
        // Skipped before counting, so the stereo button is not part of the total below.
        if (b->gameObject().name() == "Stereo") continue;
        ++buttons;
        // Inactive buttons are searched too, which brings in closed panels, the language popup and
        // the hidden entry template.
        EXPECT_FALSE(b->onClick().persistentCalls.empty()) << b->gameObject().name();
    }
    // Capture, Save, Gallery, Back, Music, Rotate, Photo, Help, Get the cards, 12 panels' Close,
    // the entry, the gallery's Close and Delete, Back to the list, the exit hint's Cancel; the
    // Language button, the popup's eight languages, Apply and Close; the tools' icon and its
    // panel's How to play and Get the cards.
    EXPECT_EQ(buttons, 40);
}

}  // namespace
}  // namespace brindle
