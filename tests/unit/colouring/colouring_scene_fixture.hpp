// A colouring scene built in code on a manual clock, over a real data folder (its path holds a
// space) whose "file://" pictures load through the real local-URL reader and JPEG codec:
//   "Firebase"     a switched-on analytics facade, when `withAnalytics` is set
//   "menuControl"  ColoringMenu with the click sound and the background music
//   "Main"         ARColoringMenu with 14 numbered panels and `arpanel`
//   "Capture"      the page-capture component, its capture buttons with the gallery button at child 1
//   26 page targets "Page_<page>" (child 1 model holder, child 2 turned holder), model k on page k;
//                  model k's child 0 "Figure" carries "anim2" and a renderer
//   "GalleryView"  the gallery interface (Menu[1], inactive at start) with GallerySave, its five
//                  slots (slot 2 = the gallery holders, named after the pages), the entry list and
//                  the entry template whose button shows and chooses the entry
// The pages are "Astronaut", "Cat", "Catfish", "Dog", then "Page4" to "Page25". Gallery files are
// written with the store's own writers (mapping file, colouring paths) and the JPEG encoder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "colouring/ar_coloring_menu.hpp"
#include "colouring/coloring_menu.hpp"
#include "colouring/colouring_paths.hpp"
#include "colouring/gallery_save.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "colouring/mapping_file.hpp"
#include "colouring/register_colouring.hpp"
#include "desktop/backends/web/local_url.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "platform/animation.hpp"
#include "platform/builtin_classes.hpp"
#include "platform/camera.hpp"
#include "platform/class_registry.hpp"
#include "platform/clock_audio_device.hpp"
#include "platform/engine.hpp"
#include "platform/renderer.hpp"
#include "platform/testing/routed_web_service.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "shell/firebase_manager.hpp"

namespace brindle::testing {

// The clock device, counting the voices started per clip name.
class CountingAudio final : public AudioDevice {
  public:
    // Keyed by clip name; a voice started without a clip counts under the empty name. A test
    // clears the map to count from a given moment on.
    std::map<std::string, int> starts;

    // The name is read before the clip is moved into the inner device; the other way round the
    // pointer would already be empty and the start would be counted under the wrong key.
    VoiceId startVoice(std::shared_ptr<AudioClip> clip, VoiceSettings settings) override {
        ++starts[clip ? clip->name() : ""];
        return clock_.startVoice(std::move(clip), settings);
    }
    void stopVoice(VoiceId voice) override { clock_.stopVoice(voice); }
    void pauseVoice(VoiceId voice) override { clock_.pauseVoice(voice); }
    void resumeVoice(VoiceId voice) override { clock_.resumeVoice(voice); }
    void setVoiceSettings(VoiceId voice, VoiceSettings settings) override {
        clock_.setVoiceSettings(voice, settings);
    }
    bool isVoicePlaying(VoiceId voice) const override { return clock_.isVoicePlaying(voice); }
    double voicePosition(VoiceId voice) const override { return clock_.voicePosition(voice); }
    void setVoicePosition(VoiceId voice, double seconds) override { clock_.setVoicePosition(voice, seconds); }
    void setListenerEnabled(ObjectId listener, bool enabled) override {
        clock_.setListenerEnabled(listener, enabled);
    }
    void setListenerVolume(float volume) override { clock_.setListenerVolume(volume); }
    float listenerVolume() const override { return clock_.listenerVolume(); }
    void setListenerPaused(bool paused) override { clock_.setListenerPaused(paused); }
    bool listenerPaused() const override { return clock_.listenerPaused(); }
    std::vector<AudibleClip> audibleClips() const override { return clock_.audibleClips(); }

  private:
    // Holds the voice and listener state. The overrides other than startVoice forward unchanged,
    // so counting does not alter how a clip plays.
    ClockAudioDevice clock_;
};

// Switches the scene's analytics facade on, as a started back end would, as the scene wakes.
class AnalyticsOn : public Component {
  protected:
    // build() adds this component after the FirebaseManager on the same object. With no instance
    // set, it does nothing.
    void awake() override {
        if (FirebaseManager::instance) FirebaseManager::instance->InitializeFirebase();
    }
};

// SetUp prepares the services and a builder but loads no scene. A test first writes its gallery
// files and sets deviceModel or withAnalytics, then calls load(), which runs build() and fills the
// pointers below. A test may load again in a loop; build() then replaces the pointers, so none
// taken from the earlier scene may be kept.
class ColouringSceneTest : public ::testing::Test {
  protected:
    // Four named pages plus "Page4" to "Page25", 4 + 22 = 26. The page names, models, markers,
    // holders and materials share this index, so k means the same page in each of them.
    static constexpr int kPages = 26;

    Engine engine;
    DesktopImageCodec codec;
    // web and audio are borrowed: the engine's services own the objects, and SetUp takes the raw
    // pointers just before handing them over.
    RoutedWebService* web = nullptr;
    CountingAudio* audio = nullptr;
    std::string data;  // the persistent data folder

    // Null until load() has run build().
    ColoringMenu* menu = nullptr;
    ARColoringMenu* main = nullptr;
    GallerySave* gallery = nullptr;
    GetUVMeshFromMarker* capture = nullptr;
    GameObject* galleryButton = nullptr;
    GameObject* mutedIndicator = nullptr;
    std::vector<GameObject*> slots;  // the gallery view's five
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::string> pages;
    // Read by build(), as is withAnalytics, so a change takes effect at the next load().
    std::string deviceModel = "Desktop";
    bool withAnalytics = false;  // a switched-on analytics facade in the scene

    void SetUp() override {
        registerBuiltinClasses(ClassRegistry::instance());
        registerColouringClasses(ClassRegistry::instance());
        // Both statics outlive a test, so they are cleared here lest a pointer to the previous
        // test's scene be taken for a live instance.
        ARColoringMenu::_ARColoringMenu = nullptr;
        FirebaseManager::instance = nullptr;
        // The counter lives as long as the process, so each test gets its own folder, "colouring
        // data 1", then "colouring data 2", and does not find an earlier test's pictures in its
        // listing.
        static int folder = 0;
        data = ::testing::TempDir() + "colouring data " + std::to_string(++folder);
        std::filesystem::create_directories(data);
        engine.services().setFiles(std::make_unique<FileSystem>(DataFolders{data, "", "", data + "/app"}));
        engine.services().setSettings(std::make_unique<MemorySettings>());
        auto routed = std::make_unique<RoutedWebService>(engine);
        web = routed.get();
        web->setImageCodec(&codec);
        // The local reader answers in the web back end's own response type, so the fields are
        // carried over one by one. Result, status and error go along with the bytes, which keeps a
        // failed read recognisable as one.
        web->route("file://*", [](const WebRequest& request) {
            web::WebResponse local = web::readLocalUrl(request.url, 64u << 20);
            WebResponse answer;
            answer.result = local.result;
            answer.responseCode = local.status;
            answer.bytes = std::move(local.body);
            answer.error = local.error;
            return answer;
        });
        engine.services().setWeb(std::move(routed));
        auto counting = std::make_unique<CountingAudio>();
        audio = counting.get();
        engine.services().setAudio(std::move(counting));
        // The order is part of the contract with the tests, which use the indices directly: 0
        // Astronaut, 1 Cat, 2 Catfish, 3 Dog. Catfish is there because its name contains Cat, so a
        // lookup by part of a name finds two pages.
        pages = {"Astronaut", "Cat", "Catfish", "Dog"};
        for (int k = 4; k < kPages; ++k) pages.push_back("Page" + std::to_string(k));
        engine.scenes().setBuildList({"ColorMe", "Brindle", "menu"});
        // Only "ColorMe" gets objects. The other two names still succeed as empty scenes, so code
        // that switches to them can do so here.
        engine.scenes().setBuilder([this](Scene& s) {
            if (s.name() == "ColorMe") build(s);
            return true;
        });
    }
    // Takes the counting device out of the services while the fixture's members still exist;
    // `audio` must not be used after this.
    void TearDown() override { engine.services().setAudio(nullptr); }

    // The extra frame gives the new scene its first step before a test looks at it. A failed
    // ASSERT leaves this function only, not the test that called it.
    void load() {
        ASSERT_TRUE(engine.scenes().loadNow("ColorMe"));
        frames(1);
    }
    // Time moves only through these steps of 1/60 s, so 12 frames are 0.2 s on the engine's clock.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    // Opens the gallery view and lets the list load (a frame per picture).
    void openGallery() {
        menu->openGallery();
        frames(40);
    }
    // The map is const here, and at() throws on a missing key, so a clip that was never started is
    // answered as 0 first.
    int clicks() const { return audio->starts.count("click") ? audio->starts.at("click") : 0; }

    // Goes through the menu's list and not through the page, so it still finds the model after the
    // gallery has moved it to another parent.
    Transform& model(int k) { return *menu->Object3dList[static_cast<size_t>(k)]; }
    Transform& page(int k) { return *menu->MarkerList[static_cast<size_t>(k)]; }
    // build() creates the holders in page order, which is what makes child k the holder of page k.
    Transform& holder(int k) { return menu->galleryParent->child(k); }
    // A model has one renderer, on its Figure, so the first one found answers for the whole model.
    bool renderersOn(int k) {
        return model(k).gameObject().getComponentsInChildren<Renderer>(true).front()->enabled();
    }
    Animation& figure(int k) { return *model(k).child(0).gameObject().getComponent<Animation>(); }

    // Lists the entries in child order. A destroyed entry can remain a child until the frame ends,
    // so those already marked for destruction are skipped.
    std::vector<std::string> entryNames() const {
        std::vector<std::string> out;
        for (Transform* t : gallery->ContentImage->children())
            if (!t->gameObject().destroyPending()) out.push_back(t->gameObject().name());
        return out;
    }
    // Answers the first child of that name, or null. Unlike entryNames() it does not skip entries
    // marked for destruction, so step a frame after a deletion before relying on a null.
    GameObject* entry(const std::string& name) const {
        for (Transform* t : gallery->ContentImage->children())
            if (t->gameObject().name() == name) return &t->gameObject();
        return nullptr;
    }

    // Gives each save number its own recognisable matrices. For n = 4, uvPints runs 4, 4.25 up to
    // 7.75, the view matrix is -2 throughout, and the projection runs from 1/5 down to 1/20. A
    // test can recompute them to tell whose mapping was used. n must not be negative, or a divisor
    // n + i + 1 could be zero.
    static SavedTextureMeta metaFor(int n) {
        SavedTextureMeta m;
        for (int i = 0; i < 16; ++i) {
            m.uvPints.m[static_cast<size_t>(i)] = static_cast<float>(n) + 0.25f * static_cast<float>(i);
            m.renderingViewMatrix.m[static_cast<size_t>(i)] = -static_cast<float>(n) * 0.5f;
            m.renderingProjectMatrix.m[static_cast<size_t>(i)] = 1.0f / static_cast<float>(n + i + 1);
        }
        return m;
    }
    // What a gallery save of capture n of `target` writes: the JPEG picture of one flat colour
    // and the mapping file, named by the store's paths.
    void saveToGallery(int n, const std::string& target, Color32 colour = {200, 40, 90, 255}, int width = 32,
                       int height = 16) {
        // Four bytes per pixel, so the default 32 by 16 picture takes 2048. Alpha is written as
        // 255 whatever `colour` holds.
        Image picture{width, height, 4, {}};
        for (int i = 0; i < width * height; ++i)
            picture.pixels.insert(picture.pixels.end(), {colour.r, colour.g, colour.b, 255});
        // Needed at each save, since some tests remove the whole TexData folder between their
        // cases.
        std::filesystem::create_directories(galleryFolder(data));
        ASSERT_TRUE(FileSystem::writeBytes(galleryPicturePath(data, n, target), codec.encodeJpeg(picture)));
        ASSERT_TRUE(FileSystem::writeText(galleryMappingPath(data, n, target), writeMappingFile(metaFor(n))));
    }

  private:
    static GameObject& withButton(Scene& s, const char* name, Transform* parent) {
        GameObject& go = s.createObject(name, parent);
        go.addComponent<ui::Image>();
        go.addComponent<ui::Button>();
        return go;
    }
    // Fetches the registered method by name, as a scene binding would need it. An unknown name
    // throws, so a renamed method stops the build of the scene instead of leaving a button without
    // its call.
    static const MethodInfo& method(const char* cls, const char* name) {
        for (const MethodInfo& m : ClassRegistry::instance().find(cls)->methods)
            if (m.name == name) return m;
        throw std::runtime_error(std::string("no method ") + name);
    }

    // Runs at each load of "ColorMe". The vectors kept in the fixture outlive a scene, so slots
    // and materials are cleared before they are filled again; otherwise the indices would still
    // lead to the previous scene's objects.
    void build(Scene& s) {
        engine.services().device().deviceModel = deviceModel;
        slots.clear();
        if (withAnalytics) {
            GameObject& facade = s.createObject("Firebase");
            facade.addComponent<FirebaseManager>();
            facade.addComponent<AnalyticsOn>();
        }
        GameObject& control = s.createObject("menuControl");
        menu = &control.addComponent<ColoringMenu>();
        // The music source goes onto the object before the click source, so it is the first
        // AudioSource there.
        AudioSource& music = control.addComponent<AudioSource>();
        music.setClip(AudioClip::makeSilent("music", 60));
        music.setLoop(true);
        menu->cliks = &control.addComponent<AudioSource>();
        // With play on awake left on, the click could sound as the scene starts and be counted by
        // clicks() without a press.
        menu->cliks->setPlayOnAwake(false);
        menu->cliks->setClip(AudioClip::makeSilent("click", 0.1));
        mutedIndicator = &s.createObject("Muted");
        mutedIndicator->setActive(false);
        menu->arvrbtn = &s.createObject("ARVR");
        GameObject& arInterface = s.createObject("ARInterface");
        GameObject& cameraObject = s.createObject("ARCamera");
        menu->camera = &cameraObject.addComponent<Camera>();
        GameObject& panel = s.createObject("PanelGallery");
        panel.setActive(false);
        menu->Panelgallery = &panel;

        GameObject& mainObject = s.createObject("Main");
        main = &mainObject.addComponent<ARColoringMenu>();
        for (int i = 0; i < 14; ++i) main->panerARObj.push_back(&s.createObject("Panel" + std::to_string(i)));
        main->arpanel = &s.createObject("ARPanel");
        main->arpanel->setActive(false);

        GameObject& captureObject = s.createObject("Capture");
        capture = &captureObject.addComponent<GetUVMeshFromMarker>();
        GameObject& buttons = s.createObject("CaptureButtons");
        withButton(s, "CaptureButton", &buttons.transform());
        galleryButton = &withButton(s, "GalleryButton", &buttons.transform());
        capture->ShowButtons = &buttons;

        GameObject& view = s.createObject("GalleryView");
        // Switched off before GallerySave is added at the end, so the component has its fields set
        // by the time the menu opens the view.
        view.setActive(false);
        menu->Menu = {&arInterface, &view};
        for (int i = 0; i < 5; ++i)
            slots.push_back(&s.createObject("Slot" + std::to_string(i), &view.transform()));
        // Scale and rotation start away from the neutral values so that a test can see them being
        // reset when an entry is shown.
        slots[2]->transform().setLocalScale({2, 2, 2});
        slots[2]->transform().setLocalEulerAngles({0, 90, 0});
        menu->galleryParent = &slots[2]->transform();
        GameObject& content = s.createObject("Content", &slots[1]->transform());
        GameObject& pagesObject = s.createObject("Pages");
        materials.clear();
        for (int k = 0; k < kPages; ++k) {
            const std::string& name = pages[static_cast<size_t>(k)];
            // Creation order fixes the child indices: Holder becomes child 1, where the model is
            // put below, and Turned becomes child 2.
            GameObject& target = s.createObject("Page_" + name, &pagesObject.transform());
            for (const char* child : {"Target", "Holder", "Turned", "Indicator"})
                s.createObject(child, &target.transform());
            s.createObject(name, &slots[2]->transform());
            GameObject& m = s.createObject("Model" + std::to_string(k), &target.transform().child(1));
            GameObject& f = s.createObject("Figure", &m.transform());
            auto& animation = f.addComponent<Animation>();
            auto clip = makeAsset<AnimationClip>();
            clip->setName("anim2");
            // Two seconds outlast the 40 frames (about 0.67 s) of openGallery(), so an animation
            // started by the opening can still be running afterwards. Automatic play is off, so
            // code has to have started it.
            clip->setLength(2);
            animation.setClip(clip);
            animation.setPlayAutomatically(false);
            f.addComponent<MeshRenderer>().setEnabled(false);
            menu->Object3dList.push_back(&m.transform());
            menu->MarkerList.push_back(&target.transform());
            materials.push_back(makeAsset<Material>("dobelSided"));
        }

        gallery = &view.addComponent<GallerySave>();
        gallery->getUVMeshFromMarker = capture;
        gallery->galleryMenu.assign(slots.begin(), slots.end());
        gallery->ContentImage = &content.transform();
        // The pointers are shared, so a shader or texture the gallery sets on a material shows up
        // in the fixture's own `materials` list.
        gallery->ColoringMaterial = materials;
        GameObject& dummy = withButton(s, "EntryTemplate", &view.transform());
        dummy.setActive(false);
        // One press makes both calls, first showing the entry, then choosing it for deletion. Both
        // carry the template as argument; an entry made from it has to pass itself instead, which
        // a test checks by pressing one and reading the chosen name.
        Event& pressed = dummy.getComponent<ui::Button>()->onClick();
        pressed.persistentCalls.emplace_back(gallery, method("GallerySave", "ReviewerMap"),
                                             BindingArgument{{}, &dummy});
        pressed.persistentCalls.emplace_back(gallery, method("GallerySave", "checkDelObject"),
                                             BindingArgument{{}, &dummy});
        gallery->DummyImage = &dummy;
    }
};

}  // namespace brindle::testing
