// The generated colouring scene, loaded as the application loads it: every class registered,
// assets from the build's StreamingAssets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "ar_cards/image_tracker.hpp"
#include "ar_cards/register_ar_cards.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "localisation/button_lang_coloring.hpp"
#include "localisation/lang_generator_colouring.hpp"
#include "localisation/register_localisation.hpp"
#include "localisation/replace_ui.hpp"
#include "platform/builtin_asset_loaders.hpp"
#include "platform/builtin_classes.hpp"
#include "platform/engine.hpp"
#include "platform/renderer.hpp"
#include "platform/scene_file.hpp"
#include "platform/ui_button.hpp"
#include "remote/register_remote.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;

class ColorMeSceneTest : public ::testing::Test {
  protected:
    Engine engine;
    DesktopImageCodec codec;
    ClassRegistry classes;
    AssetDatabase assets;
    std::shared_ptr<FolderAssetSource> source =
        std::make_shared<FolderAssetSource>(BRINDLE_STREAMING_ASSETS_DIR);
    std::string loadErrors;
    // One folder per test: the tests of this suite run side by side.
    fs::path data =
        fs::temp_directory_path() /
        ("brindle_colorme_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override {
        fs::remove_all(data);
        registerBuiltinClasses(classes);
        registerArCardsClasses(classes);
        registerLocalisationClasses(classes);
        registerRemoteClasses(classes);
        registerBuiltinAssetLoaders(assets);
        registerTextureLoader(assets, codec);
        assets.setDefaultSource(source);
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
        engine.step(1.0 / 60);
    }
    void TearDown() override { fs::remove_all(data); }
};

TEST_F(ColorMeSceneTest, EveryPageHasTheColouringLayoutAndSharesItsMaterialWithItsModel) {
    auto trackers = findObjectsOfType<ImageTracker>(true);
    ASSERT_EQ(trackers.size(), 26u);
    std::set<const Material*> materials;
    std::set<std::string> targetNames;
    for (ImageTracker* tracker : trackers) {
        const std::string page = tracker->name();
        EXPECT_FALSE(tracker->isCardTarget()) << page;
        EXPECT_EQ(page.find('_'), std::string::npos) << page;
        Transform& target = tracker->transform();
        ASSERT_GE(target.childCount(), 4) << page;
        Transform& model = target.child(1).child(0);
        EXPECT_EQ(model.gameObject().name(), page);
        auto* renderer = model.gameObject().getComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << page;
        ASSERT_TRUE(tracker->ColoringMaterial) << page;
        EXPECT_EQ(renderer->sharedMaterial().get(), tracker->ColoringMaterial.get()) << page;
        EXPECT_EQ(tracker->ColoringMaterial->shaderName(), "dobelSided");
        EXPECT_NE(model.gameObject().getComponent<AudioSource>(), nullptr) << page;
        EXPECT_EQ(target.child(2).childCount(), 0) << page;
        EXPECT_FALSE(target.child(3).gameObject().activeSelf()) << page;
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
    EXPECT_EQ(ImageTargetBehaviour::setTrackedByName("Page_Doctor", true), 1);
    engine.step(1.0 / 60);
    GameObject* model = currentScene().findByPath("Pages/Doctor/Model/Doctor", true);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->activeInHierarchy());
    EXPECT_TRUE(model->getComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(capture->ShowButtons->activeSelf());
    EXPECT_EQ(capture->TextureName, "Doctor");
    EXPECT_EQ(capture->coorParent.get(), &currentScene().findByPath("Pages/Doctor", true)->transform());
    ASSERT_TRUE(capture->ShowButtons->transform().child(0).gameObject().getComponent<ui::Button>()->press());
    EXPECT_TRUE(capture->capturing());
    EXPECT_EQ(capture->matColoring->shaderName(), "Sample/Coloring3D");
}

TEST_F(ColorMeSceneTest, TheLanguagePopupHasAButtonPerLanguageAndEveryLabelKeyIsAColouringKey) {
    LangGeneratorColouring* lg = GameObject::find("Main")->getComponent<LangGeneratorColouring>();
    ASSERT_NE(lg, nullptr);
    ASSERT_TRUE(lg->popup && lg->load && lg->roudedObj && lg->ParentDummyObjBtn && lg->cnvs && lg->progress);
    const std::vector<std::string> languages{"english", "english_uk", "turki",   "japanese",
                                             "korean",  "arabic",     "persian", "hebrew"};
    ASSERT_EQ(lg->listBtnLang.size(), languages.size());
    for (size_t i = 0; i < languages.size(); ++i) {
        GameObject& button = *lg->listBtnLang[i];
        EXPECT_EQ(button.name(), languages[i]);
        EXPECT_EQ(&button.transform().parent()->gameObject(), &lg->ParentDummyObjBtn->gameObject());
        EXPECT_NE(button.getComponent<buttonLangColoring>(), nullptr);
        EXPECT_EQ(button.transform().childCount(), i == 0 ? 2 : 1) << languages[i];
    }
    EXPECT_EQ(lg->roudedObj->gameObject().name(), "english");

    std::ifstream in(BRINDLE_UI_KEYS);
    const nlohmann::json index = nlohmann::json::parse(in);
    std::set<std::string> keys;
    for (const auto& entry : index.at("keys"))
        if (entry.at("scene").get<std::string>().find("ColorMe") != std::string::npos)
            keys.insert(entry.at("key").get<std::string>());
    std::set<std::string> used;
    for (ReplaceUI* label : findObjectsOfType<ReplaceUI>(true)) {
        used.insert(label->key);
        EXPECT_TRUE(keys.contains(label->key)) << label->key;
        EXPECT_NE(label->gameObject().getComponent<ui::Text>(), nullptr) << label->key;
    }
    for (const char* key :
         {"menu_language", "language_title", "language_apply", "language_close", "language_loading",
          "colour_capture", "colour_save", "colour_gallery", "menu_back"})
        EXPECT_TRUE(used.contains(key)) << key;
}

}  // namespace
}  // namespace brindle
