/*
 * Loads the generated scene file with the registered classes and asset loaders and plays it as a
 * user would. loadNow() calls the builder set in SetUp(), which reads and parses the file, lets
 * editFile change it and hands it to the scene loader. Tests then feed in sightings, touches, keys
 * and button presses, step the engine, and read the scene graph, the audio sources and the
 * recorded links. Settings that steer the start, such as language, device or the parental gate,
 * must be in place before loadNow(). Static state like MenuAR::startReady outlives a load.
 */
#include <gtest/gtest.h>

#include "desktop/bindings/player/audio_clip_loader.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "ar_cards/card_presentation.hpp"
#include "ar_cards/hierarchy.hpp"
#include "ar_cards/image_tracker.hpp"
#include "ar_cards/main_control.hpp"
#include "ar_cards/menu_ar.hpp"
#include "ar_cards/menu_info.hpp"
#include "ar_cards/register_ar_cards.hpp"
#include "capture/register_capture.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "desktop/bindings/tracking/scripted_tracking.hpp"
#include "interaction/control_ar.hpp"
#include "interaction/register_interaction.hpp"
#include "localisation/button_lang.hpp"
#include "localisation/lang_generator.hpp"
#include "localisation/register_localisation.hpp"
#include "localisation/replace_ui.hpp"
#include "platform/animation.hpp"
#include "platform/builtin_asset_loaders.hpp"
#include "platform/builtin_classes.hpp"
#include "platform/engine.hpp"
#include "platform/image_target.hpp"
#include "platform/input.hpp"
#include "platform/renderer.hpp"
#include "platform/scene_file.hpp"
#include "platform/testing/routed_web_service.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "remote/register_remote.hpp"
#include "shell/parental_gate.hpp"
#include "shell/register_shell.hpp"
#include "stereo/register_stereo.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using tracking::findScriptedTarget;
using tracking::ScriptedSighting;

// The scene file as the application loads it: every class of the AR scene registered, assets
// from the build's StreamingAssets, the data path its parent.
class BrindleSceneTest : public ::testing::Test {
  protected:
    Engine engine;
    DesktopImageCodec codec;
    ClassRegistry classes;
    AssetDatabase assets;
    // Shared between the asset database, as its default source, and the scene loader made for each
    // load.
    std::shared_ptr<FolderAssetSource> source =
        std::make_shared<FolderAssetSource>(BRINDLE_STREAMING_ASSETS_DIR);
    std::string loadErrors;  // of the last load, one a line
    // Applied to the parsed file before it is loaded.
    std::function<void(nlohmann::json&)> editFile = [](nlohmann::json&) {};

    void SetUp() override {
        registerBuiltinClasses(classes);
        ClassInfo* transform = classes.add<Transform>("Transform");
        ASSERT_TRUE(transform);
        // With create empty the registry cannot make a Transform by itself. The class is entered
        // so that the scene file can bind to its SetActive action, which switches the transform's
        // object.
        transform->create = nullptr;
        ClassBuilder<Transform>(*transform).action<bool>("SetActive", [](Transform& t, bool active) {
            t.gameObject().setActive(active);
        });
        registerArCardsClasses(classes);
        registerLocalisationClasses(classes);
        registerRemoteClasses(classes);
        registerShellClasses(classes);
        registerCaptureClasses(classes);
        registerStereoClasses(classes);
        registerInteractionClasses(classes);
        registerBuiltinAssetLoaders(assets);
        registerTextureLoader(assets, codec);
        player::registerAudioClipLoader(assets);
        assets.setDefaultSource(source);
        const std::string dataPath = fs::path(BRINDLE_STREAMING_ASSETS_DIR).parent_path().string();
        engine.services().setFiles(
            std::make_unique<FileSystem>(DataFolders{"", BRINDLE_STREAMING_ASSETS_DIR, "", dataPath}));
        // Stored before any load; a test that wants another language overwrites it before its own
        // loadNow().
        engine.services().settings().setString("language", "english");
        engine.scenes().setBuildList({"Brindle"});
        engine.scenes().setBuilder([this](Scene& scene) {
            SceneFileLoader loader(classes, assets, *source);
            const auto text = FileSystem::readText(BRINDLE_GENERATED_BRINDLE_SCENE);
            // An unreadable file fails the load without touching loadErrors, whereas malformed
            // JSON throws from parse().
            if (!text) return false;
            auto document = nlohmann::json::parse(*text);
            // The edit works on a freshly parsed document each time, so changes never pile up over
            // several loads.
            editFile(document);
            auto loaded = loader.loadScene(scene, document, "Brindle.scene.json");
            // The message is kept for the tests to print when their assertion on loadNow() fails.
            loadErrors = loaded ? "" : loaded.error().message;
            return loaded.ok();
        });
    }
};

TEST_F(BrindleSceneTest, TheGeneratedSceneLoadsWithTwentySixOfEverything) {
    ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
    engine.step(1.0 / 60);
    MainControl* mc = findObjectOfType<MainControl>(true);
    ASSERT_NE(mc, nullptr);
    constexpr size_t kCount = 26;
    EXPECT_EQ(mc->object3dList.size(), kCount);
    EXPECT_EQ(mc->MarkerList.size(), kCount);
    EXPECT_EQ(mc->info3D.size(), kCount);
    EXPECT_EQ(mc->galeryParentList->childCount(), 26);
    EXPECT_EQ(findObjectsOfType<ImageTracker>(true).size(), kCount);
    EXPECT_EQ(mc->myCamera.size(), 2u);
    for (const char* chooser : {"Canvas/ARPanel/Characters", "Canvas/Library/Characters"}) {
        // Dropping the first 7 characters removes "Canvas/", so the rest, such as
        // "ARPanel/Characters", is looked up from the Canvas transform.
        Transform* buttons = GameObject::find("Canvas")->transform().find(std::string(chooser).substr(7));
        ASSERT_NE(buttons, nullptr) << chooser;
        ASSERT_EQ(buttons->childCount(), 26) << chooser;
        // A button's name must equal its place in the row.
        for (int i = 0; i < 26; ++i) EXPECT_EQ(buttons->child(i).gameObject().name(), std::to_string(i));
    }
    // Ties the lists together: index i must mean the same character for the card, its tracker and
    // its model, and the model must start in the card's first holder.
    for (size_t i = 0; i < kCount; ++i) {
        const auto& tracker = *mc->MarkerList[i]->gameObject().getComponent<ImageTracker>();
        EXPECT_EQ(tracker.positionObj, static_cast<int>(i));
        EXPECT_TRUE(tracker.isCardTarget());
        EXPECT_EQ(mc->object3dList[i]->parent(), &mc->MarkerList[i]->child(0));
        // Inactive children are included because the models are still hidden at this point.
        EXPECT_FALSE(mc->object3dList[i]->gameObject().getComponentsInChildren<MeshRenderer>(true).empty());
    }
    EXPECT_EQ(mc->occupationList[0], "Astronaut");
    ASSERT_EQ(mc->DescList.size(), kCount);
    EXPECT_FALSE(mc->DescList[25].empty());
    EXPECT_EQ(mc->language, "english");
    GameObject* camera = GameObject::find("ARRig/Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->tag(), "MainCamera");
}

TEST_F(BrindleSceneTest, AFoundCardInTheGeneratedSceneShowsItsCharacter) {
    ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
    engine.step(1.0 / 60);
    MainControl* mc = findObjectOfType<MainControl>(true);
    Transform& astronaut = *mc->object3dList[0];
    EXPECT_FALSE(astronaut.gameObject().activeInHierarchy());
    // The result is the number of targets with that name. The model appears within the call, with
    // no frame in between.
    EXPECT_EQ(ImageTargetBehaviour::setTrackedByName("Card_Astronaut", true), 1);
    EXPECT_TRUE(astronaut.gameObject().activeInHierarchy());
    EXPECT_TRUE(astronaut.gameObject().getComponentsInChildren<MeshRenderer>().front()->enabled());
    mc->ActiveInteractiveMenu(7);
    for (int i = 0; i < 30; ++i) engine.step(1.0 / 60);
    EXPECT_EQ(menuInfo::jobName, mc->occupationList[7]);
}

// A card on the table 30 cm from the camera, seen 45 degrees from straight down and turned 40
// degrees on the table, so its bottom edge does not face the camera.
ScriptedSighting tableCard() {
    // The right-hand rotation acts first: the card is turned 40 degrees about its own normal, then
    // tilted 45 degrees. It lies 0.3 ahead and 0.03 below, about 0.3015 away.
    return {{Quat::angleAxis(45.0f, {1, 0, 0}) * Quat::angleAxis(40.0f, {0, 0, 1}), {0.0f, -0.03f, 0.3f}}};
}

// Every vertex of the figure, in the card's local frame (units of the printed width, +z into
// the paper).
std::vector<Vec3> verticesOnCard(Transform& figure, const Transform& card) {
    std::vector<Vec3> out;
    // Each vertex goes from its mesh to the world and from there into the card's frame, so the
    // scales of figure, holder and card are accounted for. Inactive parts are included and filters
    // without a mesh are skipped.
    for (MeshFilter* filter : figure.gameObject().getComponentsInChildren<MeshFilter>(true)) {
        if (!filter->mesh()) continue;
        const Mat4 toWorld = filter->transform().localToWorldMatrix();
        for (const Vec3& p : filter->mesh()->positions())
            out.push_back(card.inverseTransformPoint(toWorld.multiplyPoint3x4(p)));
    }
    return out;
}

TEST_F(BrindleSceneTest, AFoundCharacterStandsUprightOnItsCardFacingTheCameraAfterAShortScaleIn) {
    ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
    engine.step(1.0 / 60);
    MainControl* mc = findObjectOfType<MainControl>(true);
    Transform& card = *mc->MarkerList[0];
    Transform& figure = *mc->object3dList[0];
    // Holder turn and model scale are noted before the sighting, since the checks below compare
    // against the state before it.
    const Quat holderTurn = card.child(0).localRotation();
    const Vec3 ownScale = figure.localScale();
    ASSERT_EQ(findScriptedTarget("Card_Astronaut", tableCard()), 1);

    // Read before any frame is stepped: the figure must start small at once, or it would flash up
    // at full size.
    EXPECT_NEAR(figure.localScale().x, CardPresentation::kStartScale * ownScale.x, 1e-6f) << "scales in";
    // One step of 0.1 s lands partway through the scale-in. The 30 frames that follow bring the
    // total to 0.6 s, by when it must be over.
    engine.step(0.1);
    EXPECT_GT(figure.localScale().x, CardPresentation::kStartScale * ownScale.x);
    EXPECT_LT(figure.localScale().x, ownScale.x);
    for (int i = 0; i < 30; ++i) engine.step(1.0 / 60);
    EXPECT_EQ(figure.localScale(), ownScale) << "the scale-in ends at the model's own scale";
    EXPECT_TRUE(componentAt<Animation>(&figure, {0})->isPlaying("idle")) << "its idle animation";
    EXPECT_EQ(card.child(0).localRotation(), holderTurn) << "the holder stays free for touch turning";

    // Upright: the figure's up is the card's normal out of the paper.
    const Vec3 up = figure.transformDirection({0, 1, 0});
    // In the card's frame +z points into the paper, so its normal towards the viewer is -z. A dot
    // product above 0.9999 allows a tilt of about 0.8 degrees.
    const Vec3 outOfPaper = card.transformDirection({0, 0, -1});
    EXPECT_GT(Vec3::dot(up, outOfPaper), 0.9999f);
    // Facing the camera: its front (-z), and the way to the camera along the card, agree.
    const Vec3 front = figure.transformDirection({0, 0, -1});
    // The part along the card's normal is taken out, leaving the heading on the card itself;
    // otherwise the camera's height above the table would count as a facing error. The limit of
    // 0.9998 allows about 1.1 degrees.
    Vec3 toCamera = Camera::main()->transform().position() - figure.position();
    toCamera = (toCamera - outOfPaper * Vec3::dot(toCamera, outOfPaper)).normalized();
    EXPECT_GT(Vec3::dot(front, toCamera), 0.9998f);
    // About the card's height, its feet on the paper (the idle animation hops a little).
    const std::vector<Vec3> vertices = verticesOnCard(figure, card);
    // -v.z is the height above the paper, in card widths.
    float top = 0, lowest = 1;
    for (const Vec3& v : vertices) top = std::max(top, -v.z), lowest = std::min(lowest, -v.z);
    // The width is 1 in these units, so the height is one over the aspect ratio. With a ratio of
    // 0.8 the card would be 1.25 high, and the figure's top would have to lie between 0.875 and
    // 1.25.
    const float cardHeight = 1.0f / card.gameObject().getComponent<ImageTargetBehaviour>()->aspectRatio();
    EXPECT_GT(top, 0.7f * cardHeight);
    EXPECT_LT(top, 1.0f * cardHeight);
    EXPECT_GT(lowest, -0.01f);
    EXPECT_LT(lowest, 0.1f);
}

TEST_F(BrindleSceneTest, InTheTurnedHolderEveryCharacterLiesWithinItsCard) {
    ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
    engine.step(1.0 / 60);
    MainControl* mc = findObjectOfType<MainControl>(true);
    // Turned before any card is found, so each figure is already in the second holder when its
    // card appears.
    mc->rotate90degree();
    for (int i = 0; i < MainControl::kCharacterCount; ++i) {
        Transform& card = *mc->MarkerList[static_cast<size_t>(i)];
        // The scripted target is looked up by the name in the tracking database, which is read
        // from the component and not from the object.
        const std::string name = card.gameObject().getComponent<ImageTargetBehaviour>()->databaseName();
        ASSERT_EQ(findScriptedTarget(name, tableCard()), 1);
    }
    // Over an idle animation's loop (2 s), had it kept playing.
    for (int step = 0; step < 8; ++step) {
        // Eight steps of 0.25 s cover those 2 s, and the bounds are checked at each one, so a pose
        // that overhangs for just part of the loop is caught as well.
        engine.step(0.25);
        for (int i = 0; i < MainControl::kCharacterCount; ++i) {
            Transform& card = *mc->MarkerList[static_cast<size_t>(i)];
            Transform& figure = *mc->object3dList[static_cast<size_t>(i)];
            ASSERT_EQ(figure.parent(), &card.child(1));
            // The card's origin is its centre, so a vertex may lie up to 0.5 to either side and
            // half the card's height towards either end.
            const float halfHeight =
                0.5f / card.gameObject().getComponent<ImageTargetBehaviour>()->aspectRatio();
            // Assertions stop at the first bad vertex, which keeps one misplaced figure from
            // printing a failure for each of its points.
            for (const Vec3& v : verticesOnCard(figure, card)) {
                ASSERT_LE(std::abs(v.x), 0.5f) << figure.gameObject().name() << " overhangs a side";
                ASSERT_LE(std::abs(v.y), halfHeight) << figure.gameObject().name() << " overhangs an end";
                // +z goes into the paper, so just the upper side is bounded, with a hundredth of
                // the card's width to spare.
                ASSERT_LE(v.z, 0.01f) << figure.gameObject().name() << " sinks into the paper";
            }
        }
    }
}

TEST_F(BrindleSceneTest, ARVRStartsHiddenOnAnIPadWhereverItSitsInTheFile) {
    // MainControl comes before Canvas (and ARVR under it) in the file; reversed, it comes after.
    const struct {
        const char* model;
        PlatformKind platform;
        bool hidden;
    } devices[] = {{"iPad8,1", PlatformKind::IOS, true}, {"Pixel 7", PlatformKind::Android, false}};
    for (const auto& device : devices) {
        for (bool reversed : {false, true}) {
            engine.services().device().deviceModel = device.model;
            engine.services().device().platform = device.platform;
            // The flag is captured by value because the function is stored in the fixture and runs
            // later, inside loadNow().
            editFile = [reversed](nlohmann::json& document) {
                if (reversed) std::reverse(document["objects"].begin(), document["objects"].end());
            };
            ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
            engine.step(1.0 / 60);
            std::vector<std::string> roots;
            for (GameObject* root : currentScene().rootObjects()) roots.push_back(root->name());
            auto at = [&](const char* name) { return std::find(roots.begin(), roots.end(), name); };
            // Confirms that the order in the file became the order of the roots. If the loader
            // rearranged them, both passes would test the same case unnoticed.
            ASSERT_EQ(at("MainControl") < at("Canvas"), !reversed);
            // The search includes inactive objects, since on the iPad the object is expected to be
            // switched off.
            GameObject* arvr = currentScene().findByPath("Canvas/ARVR", true);
            ASSERT_NE(arvr, nullptr);
            EXPECT_EQ(arvr->activeSelf(), !device.hidden) << device.model << (reversed ? " reversed" : "");
        }
    }
}

TEST_F(BrindleSceneTest, TheLanguagePopupHasAButtonPerLanguageAndEveryLabelKeyIsAnInterfaceKey) {
    ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
    engine.step(1.0 / 60);
    LangGenerator* lg = GameObject::find("MainControl")->getComponent<LangGenerator>();
    ASSERT_NE(lg, nullptr);
    // These references come from the scene file; a missing one stops the test here, before the
    // checks below use them.
    ASSERT_TRUE(lg->popup && lg->load && lg->roudedObj && lg->ParentDummyObjBtn && lg->MC && lg->cnvs);
    const std::vector<std::string> languages{"english", "english_uk", "turki",   "japanese",
                                             "korean",  "arabic",     "persian", "hebrew"};
    ASSERT_EQ(lg->listBtnLang.size(), languages.size());
    for (size_t i = 0; i < languages.size(); ++i) {
        GameObject& button = *lg->listBtnLang[i];
        EXPECT_EQ(button.name(), languages[i]);
        EXPECT_EQ(&button.transform().parent()->gameObject(), &lg->ParentDummyObjBtn->gameObject());
        EXPECT_NE(button.getComponent<buttonLang>(), nullptr);
        // The first button, "english", has one child more than the others: the mark roudedObj,
        // whose parent is checked below.
        EXPECT_EQ(button.transform().childCount(), i == 0 ? 2 : 1) << languages[i];
        EXPECT_TRUE(lg->hasLanguageButton(languages[i]));
    }
    EXPECT_EQ(lg->roudedObj->gameObject().name(), "english");
    EXPECT_EQ(lg->Fdefault.size(), 2u);

    std::ifstream in(BRINDLE_UI_KEYS);
    const nlohmann::json index = nlohmann::json::parse(in);
    std::set<std::string> keys;
    // The index lists the interface keys as objects under "keys", each with its own "key" entry.
    for (const auto& entry : index.at("keys")) keys.insert(entry.at("key").get<std::string>());
    std::vector<std::string> used;
    // Inactive labels are included because many panels start closed. The check runs both ways:
    // each label's key must be in the index, and each key listed below must be used by at least
    // one label.
    for (ReplaceUI* label : findObjectsOfType<ReplaceUI>(true)) {
        used.push_back(label->key);
        EXPECT_TRUE(keys.contains(label->key)) << label->key;
        EXPECT_NE(label->gameObject().getComponent<ui::Text>(), nullptr) << label->key;
    }
    for (const char* key :
         {"menu_language", "language_title", "language_apply", "language_close", "language_loading",
          "info_back", "info_read_more", "info_listen", "menu_sound", "menu_instructions", "menu_get_cards",
          "menu_colouring", "instruction_cards", "instruction_ok", "exit_hint", "exit_cancel"})
        EXPECT_NE(std::find(used.begin(), used.end(), key), used.end()) << key;
}

TEST_F(BrindleSceneTest, TheBackKeyShowsTheExitHintAndItsCancelClosesIt) {
    ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
    GameObject* hint = engine.scenes().current().findByPath("Canvas/ExitHint", true);
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeSelf());
    // Down and up are both queued before a single frame, so a tap shorter than a frame must still
    // count.
    engine.input().keyDown(std::string(kBackKey));
    engine.input().keyUp(std::string(kBackKey));
    engine.step(1.0 / 60);
    EXPECT_TRUE(hint->activeSelf());
    // Looked up after the hint has opened; the button has to be reachable on the open panel.
    GameObject* cancel = GameObject::find("Canvas/ExitHint/Cancel");
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(cancel->getComponent<ui::Button>()->press());
    EXPECT_FALSE(hint->activeSelf());
    // Cancelling must leave the application running.
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(BrindleSceneTest, WithoutANetworkTheSceneFinishesItsFirstLoadInEnglish) {
    ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
    // Waits at most 300 frames, 5 s of scene time, and stops as soon as the first load reports
    // that it is done. The check after it fails if time ran out instead.
    for (int i = 0; i < 300 && !MenuAR::startReady; ++i) engine.step(1.0 / 60);
    EXPECT_TRUE(MenuAR::startReady);
    MainControl* mc = findObjectOfType<MainControl>(true);
    ASSERT_NE(MenuAR::current.get(), nullptr);
    EXPECT_EQ(MenuAR::current->MC.get(), mc);
    EXPECT_TRUE(MenuAR::current->gm && MenuAR::current->logo && MenuAR::current->listbarObj);
    EXPECT_EQ(mc->language, "english");
    EXPECT_EQ(engine.services().settings().getString("language"), "english");
    // The loading display must be gone too, or it would still cover a scene that is ready.
    EXPECT_FALSE(GameObject::find("MainControl")->getComponent<LangGenerator>()->load->activeSelf());
    EXPECT_EQ(mc->occupationList[0], "Astronaut");
    // The built-in English voice stays when no pack can be had.
    ASSERT_NE(mc->spokenName(0), nullptr);
    EXPECT_NE(mc->spokenName(0)->clip(), nullptr);
}

namespace touch {

float yaw(const Transform& t) {
    // Angles above 180 are brought into the negative range so that turns can be compared with a
    // sign: 240 becomes -120.
    const float y = t.localEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

void press(const char* path) {
    GameObject* button = GameObject::find(path);
    // A failed assertion leaves just this helper; the failure is recorded, but the calling test
    // carries on.
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->getComponent<ui::Button>()->press()) << path;
}

}  // namespace touch

// In the library view a finger turns the Astronaut a degree per pixel and two fingers zoom its
// slot up to its bound and down to the other.
TEST_F(BrindleSceneTest, InTheLibraryADragTurnsTheAstronautAndAPinchZoomsItToItsBounds) {
    ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
    engine.step(1.0 / 60);
    // Choosing a character in the AR panel switches to the library view and moves the model into
    // its gallery slot.
    touch::press("Canvas/ARPanel/Characters/0");
    engine.step(1.0 / 60);
    MainControl* mc = findObjectOfType<MainControl>(true);
    Transform* slot = mc->object3dList[0]->parent();
    ASSERT_EQ(slot, &mc->galeryParentList->child(0));
    const float startScale = slot->localScale().x;
    // Queues the events and runs one frame, so each call is seen as a separate moment of the
    // gesture.
    auto step = [&](auto queue) {
        queue(engine.input());
        engine.step(1.0 / 60);
    };
    // Over the 3D view, left of the side column and above the bottom bar.
    step([](Input& in) { in.touchDown(0, {300, 400}); });
    // A frame with the finger resting, so the drag proper starts from a settled position.
    step([](Input& in) { in.touchMove(0, {300, 400}); });
    step([](Input& in) { in.touchMove(0, {360, 410}); });
    step([](Input& in) { in.touchMove(0, {420, 380}); });
    step([](Input& in) { in.touchUp(0, {420, 380}); });
    // The finger goes from x 300 over 360 to 420, 120 pixels to the right, which gives -120
    // degrees. Its vertical wander from 400 to 410 and 380 must add nothing.
    EXPECT_NEAR(touch::yaw(*slot), -120, 1e-2);
    EXPECT_NEAR(touch::yaw(*mc->object3dList[0]), 0, 1e-3) << "the slot turns, the model stays in it";

    // A whole pinch in three frames: both fingers down, one move, both up. They stay centred on x
    // 500, and from and to are the distances between them.
    auto spread = [&](float from, float to) {
        step([&](Input& in) {
            in.touchDown(0, {500 - from / 2, 400});
            in.touchDown(1, {500 + from / 2, 400});
        });
        step([&](Input& in) {
            in.touchMove(0, {500 - to / 2, 400});
            in.touchMove(1, {500 + to / 2, 400});
        });
        step([&](Input& in) {
            in.touchUp(0, {500 - to / 2, 400});
            in.touchUp(1, {500 + to / 2, 400});
        });
    };
    spread(200, 300);
    // 100 pixels of spreading add 0.25, so each pixel is worth 0.0025.
    EXPECT_NEAR(slot->localScale().x, startScale + 0.25f, 1e-4);
    // 600 pixels more would add 1.5 at that rate; the result must stop exactly at the upper bound.
    spread(100, 700);
    EXPECT_FLOAT_EQ(slot->localScale().x, controlAR::kMaxScale);
    // Each of these would take off 1.5, so two in a row are used to get from the upper bound down
    // to the lower one.
    spread(700, 100);
    spread(700, 100);
    EXPECT_FLOAT_EQ(slot->localScale().y, controlAR::kMinScale);
}

// The showcase target found: its panel shows the carousel, which steps round both ways with one
// object under its parent, and the link opens the current object's address.
TEST_F(BrindleSceneTest, TheShowcaseCarouselStepsRoundBothWaysAndOpensTheCurrentLink) {
    // The carousel copies its templates through the application's class registry.
    registerBuiltinClasses(ClassRegistry::instance());
    registerShellClasses(ClassRegistry::instance());
    ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
    engine.step(1.0 / 60);
    GameObject* panel = engine.scenes().current().findByPath("Canvas/Showcase", true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    // The panel opens within the call; the carousel's first object is looked for after the next
    // frame.
    EXPECT_EQ(ImageTargetBehaviour::setTrackedByName("ShowCase", true), 1);
    EXPECT_TRUE(panel->activeSelf());
    engine.step(1.0 / 60);
    Transform* parent = &GameObject::find("ShowCase/Stage/Edit/Parent")->transform();
    // Gives "?" unless there is exactly one child, so an object left over from the previous step
    // fails the comparison as well.
    auto shown = [&] { return parent->childCount() == 1 ? parent->child(0).gameObject().name() : "?"; };
    EXPECT_EQ(shown(), "Astronaut");
    // Three entries: the third Next wraps from the last back to the first, and Prev from the first
    // wraps to the last.
    const std::vector<std::pair<const char*, const char*>> steps{
        {"Next", "Doctor"}, {"Next", "Firefighter"}, {"Next", "Astronaut"}, {"Prev", "Firefighter"}};
    for (const auto& [button, name] : steps) {
        touch::press((std::string("Canvas/Showcase/") + button).c_str());
        engine.step(1.0 / 60);
        EXPECT_EQ(shown(), name) << button;
    }
    touch::press("Canvas/Showcase/Link");
    // Nothing is installed in SetUp(), so this relies on the engine's own browser being a
    // recording one; the cast throws if it is not.
    const auto& opened = dynamic_cast<RecordingBrowser&>(engine.services().browser()).opened;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://en.wikipedia.org/wiki/Firefighter");
    EXPECT_EQ(ImageTargetBehaviour::setTrackedByName("ShowCase", false), 1);
    EXPECT_FALSE(panel->activeSelf());
}

// With the parental gate on, the showcase's link shows the gate's sum and opens only after the
// right answer, pressed on the generated panel.
TEST_F(BrindleSceneTest, WithTheGateOnTheShowcaseLinkOpensAfterTheRightAnswerOnly) {
    registerBuiltinClasses(ClassRegistry::instance());
    registerShellClasses(ClassRegistry::instance());
    // Written before loading, so the gate is already on when the scene starts.
    engine.services().settings().setInt(ParentalGate::SETTING_KEY, 1);
    ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
    engine.step(1.0 / 60);
    ImageTargetBehaviour::setTrackedByName("ShowCase", true);
    engine.step(1.0 / 60);
    GameObject* gatePanel = engine.scenes().current().findByPath("Canvas/Gate", true);
    ASSERT_NE(gatePanel, nullptr);
    const auto& opened = dynamic_cast<RecordingBrowser&>(engine.services().browser()).opened;
    // The wrong answer goes first, when no link has been opened yet, so a link let through by
    // mistake shows up as a count of 1 instead of 0.
    for (int wrong : {1, 0}) {
        touch::press("Canvas/Showcase/Link");
        ASSERT_TRUE(gatePanel->activeSelf());
        ParentalGate* gate = ParentalGate::Current.get();
        ASSERT_NE(gate, nullptr);
        // Read again on each pass, after the gate has opened, because the sum may differ from one
        // opening to the next.
        const std::string sum = std::to_string(gate->first() + gate->second());
        // Adding 1 picks the slot next to the right one, and the remainder wraps from the last
        // slot to the first; adding 0 picks the right slot itself.
        const int slot = (gate->rightSlot() + wrong) % ParentalGate::kAnswerCount;
        const std::string answer = "Canvas/Gate/Answer" + std::to_string(slot);
        // Just the right answer's label may show the sum, so the wrong button pressed here must
        // show something else.
        EXPECT_EQ(GameObject::find((answer + "/Label").c_str())->getComponent<ui::Text>()->text() == sum,
                  !wrong);
        touch::press(answer.c_str());
        // The gate closes after either answer; what differs is whether the link opens.
        EXPECT_FALSE(gatePanel->activeSelf());
        EXPECT_EQ(opened.size(), wrong ? 0u : 1u);
    }
    EXPECT_EQ(opened.front(), "https://en.wikipedia.org/wiki/Astronaut");
}

std::string spriteOf(GameObject* object) {
    // A missing object, image or sprite gives an empty name, so a comparison fails with a readable
    // message instead of a crash.
    auto* image = object ? object->getComponent<ui::Image>() : nullptr;
    return image && image->sprite() ? image->sprite()->name() : "";
}

// The cards' tool opens the panel of the language (its own in "korean") with the open picture and
// closes the instructions, and its Get the cards opens the cards' page and closes the group with the closed
// pictures back. The story mark on the tool's corner goes at the end of the first load in "korean", and in
// other languages unless the scene's story mark ("new voices") is up then.
TEST_F(BrindleSceneTest, TheCardsToolOpensThePanelOfTheLanguageAndItsStoryMarkGoesInKorean) {
    struct Case {
        const char* language;
        bool newVoicesUp;
        bool storyMarkKept;
    };
    // The description files are read from StreamingAssets; no pack can be had.
    auto routed = std::make_unique<testing::RoutedWebService>(engine);
    routed->route("file://*", [](const WebRequest& r) {
        const auto text = FileSystem::readText(r.url.substr(7));
        return text ? testing::RoutedWebService::ok(*text) : testing::RoutedWebService::status(404, "");
    });
    engine.services().setWeb(std::move(routed));
    // The first two cases differ just in language, and the first and third just in the new voices,
    // so each condition for keeping the mark is tested by itself.
    const Case cases[] = {{"english", true, true}, {"korean", true, false}, {"english", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.newVoicesUp ? ", new voices up" : ""));
        engine.services().settings().setString("language", c.language);
        // An earlier load leaves this true, and the waiting loop below would then end before this
        // scene had finished loading.
        MenuAR::startReady = false;
        ASSERT_TRUE(engine.scenes().loadNow("Brindle")) << loadErrors;
        GameObject* mark =
            engine.scenes().current().findByPath("Canvas/ARPanel/Tools/Group1/StoriesMark", true);
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->activeSelf());
        // Must be up before frames are stepped, because the fate of the story mark is decided at
        // the end of the first load.
        if (c.newVoicesUp) engine.scenes().current().findByPath("Canvas/tandaobj", true)->setActive(true);
        for (int i = 0; i < 300 && !MenuAR::startReady; ++i) engine.step(1.0 / 60);
        ASSERT_TRUE(MenuAR::startReady);
        Scene& scene = engine.scenes().current();
        const std::string group = "Canvas/ARPanel/Tools/Group1/";
        EXPECT_EQ(mark->activeSelf(), c.storyMarkKept);
        // Korean has a panel of its own; the other languages share the plain one.
        const std::string panelName = c.language == std::string("korean") ? "PanelKorean" : "Panel";
        GameObject* icon = scene.findByPath(group + "Icon", true);
        GameObject* panel = scene.findByPath(group + panelName, true);
        ASSERT_TRUE(icon && panel);
        EXPECT_EQ(spriteOf(icon), "tools_cards_closed");
        EXPECT_EQ(spriteOf(scene.findByPath("Canvas/ARPanel/Tools/Group0/Icon", true)), "tools_help_closed");

        GameObject* instructions = scene.findByPath("Canvas/Instructions", true);
        // Opened by hand so that pressing the icon has something to close.
        instructions->setActive(true);
        touch::press((group + "Icon").c_str());
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_FALSE(instructions->activeSelf()) << "the tools panel closes the instructions it could cover";
        EXPECT_EQ(spriteOf(icon), "tools_cards_open");
        auto& opened = dynamic_cast<RecordingBrowser&>(engine.services().browser()).opened;
        // The browser is kept from case to case, so its list is emptied to make the count below
        // cover this press alone.
        opened.clear();
        touch::press((group + panelName + "/GetCards").c_str());
        EXPECT_EQ(opened.size(), 1u);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(spriteOf(icon), "tools_cards_closed");
    }
}

}  // namespace
}  // namespace brindle
