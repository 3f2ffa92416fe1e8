// An AR card scene built in code on a manual clock: MainControl with 26 characters (model with
// spoken name and anim2, card target with upright and turned holder, library slot, information
// object), the narration player, the information panel and its list bar, the logo and "ARVR".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ar_cards/audio_desc.hpp"
#include "ar_cards/image_tracker.hpp"
#include "ar_cards/main_control.hpp"
#include "ar_cards/menu_ar.hpp"
#include "ar_cards/menu_info.hpp"
#include "ar_cards/panel_font_source.hpp"
#include "platform/animation.hpp"
#include "platform/engine.hpp"
#include "platform/image_target.hpp"
#include "platform/renderer.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"

namespace brindle::testing {

// The interface fonts of the scene controller's object (the language manager's role).
class FixedFonts : public Component, public PanelFontSource {
  public:
    // Index 1 is the Turki font and index 0 serves the other languages tested. Tests compare the
    // shared pointers, so the two must be distinct objects.
    std::vector<std::shared_ptr<Font>> fonts{makeAsset<Font>("sans", ""), makeAsset<Font>("serif", "")};
    const std::vector<std::shared_ptr<Font>>& panelFonts() const override { return fonts; }
};

// Holds the engine and the handles into its current scene. build() sets mc, narration, info and
// fonts anew on each load, so take references such as card(i) after load(), not before. What
// build() reads (deviceModel, platform, the language) must be set by then.
class ArSceneTest : public ::testing::Test {
  protected:
    static constexpr int kCount = MainControl::kCharacterCount;

    Engine engine;
    MainControl* mc = nullptr;
    AudioDesc* narration = nullptr;
    menuInfo* info = nullptr;
    FixedFonts* fonts = nullptr;
    std::vector<std::shared_ptr<AudioClip>> names, descriptions;
    // build() reads just the first entry, so the list must not be empty.
    std::vector<std::string> deviceModel{"Desktop"};
    PlatformKind platform = PlatformKind::Desktop;
    RecordingBrowser* browser = nullptr;

    void SetUp() override {
        // These statics outlive an engine, so they are reset here to keep one test's state out of
        // the next.
        menuInfo::cur = nullptr;
        MenuAR::mutes = false;
        auto b = std::make_unique<RecordingBrowser>();
        // A plain pointer to a browser that the services own from the next line on; it holds as
        // long as no other browser is installed.
        browser = b.get();
        engine.services().setBrowser(std::move(b));
        engine.services().setSettings(std::make_unique<MemorySettings>());
        // The clips are made once per test and reused by its reloads, so a test can compare clip()
        // with them by pointer. A name lasts 1 s and a description 20 s, longer than the tests
        // wait.
        for (int i = 0; i < kCount; ++i) {
            names.push_back(AudioClip::makeSilent("name" + std::to_string(i), 1.0));
            descriptions.push_back(AudioClip::makeSilent("desc" + std::to_string(i), 20.0));
        }
        engine.scenes().setBuildList({"Brindle"});
        engine.scenes().setBuilder([this](Scene& s) {
            build(s);
            return true;
        });
    }

    void load(std::string language = "english") {
        // Stored before loading because build() copies it into MainControl.
        language_ = std::move(language);
        // On failure this leaves load() but not the calling test, which then goes on with the old
        // pointers.
        ASSERT_TRUE(engine.scenes().loadNow("Brindle"));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    Scene& scene() { return engine.scenes().current(); }
    // Adding a half rounds to the nearest frame instead of cutting off: 0.2 s gives 12 frames even
    // if the product falls just below 12.
    void wait(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    Transform& card(int i) { return *mc->MarkerList[static_cast<size_t>(i)]; }
    Transform& model(int i) { return *mc->object3dList[static_cast<size_t>(i)]; }
    AudioSource& spokenName(int i) { return *model(i).gameObject().getComponent<AudioSource>(); }
    ImageTargetBehaviour& target(int i) { return *card(i).gameObject().getComponent<ImageTargetBehaviour>(); }
    bool shown(int i) {
        // Inactive children are included, so the renderer is found whatever the state of the
        // model. A model counts as shown when it is active up to the root and its first renderer
        // is enabled; one without a renderer counts as hidden.
        auto renderers = model(i).gameObject().getComponentsInChildren<Renderer>(true);
        return model(i).gameObject().activeInHierarchy() && !renderers.empty() &&
               renderers.front()->enabled();
    }
    ui::Text& panelText(std::initializer_list<int> path) {
        // Follows child indices down from the panel: {0, 1, 0} is Body, then Description, then
        // Text. The last object must carry a ui::Text, since the result is dereferenced.
        Transform* t = &info->panelUI->transform();
        for (int i : path) t = &t->child(i);
        return *t->gameObject().getComponent<ui::Text>();
    }
    GameObject& button(int i) { return *buttons_[static_cast<size_t>(i)]; }

  private:
    std::string language_;
    std::vector<GameObject*> buttons_;

    GameObject& text(Scene& s, const char* name, Transform* parent) {
        GameObject& go = s.createObject(name, parent);
        go.addComponent<ui::Text>();
        return go;
    }

    void build(Scene& s) {
        // Device and platform are set before the first object is made, so components find the
        // right values however early they read them.
        engine.services().device().deviceModel = deviceModel.front();
        engine.services().device().platform = platform;
        s.createObject("ARVR");
        GameObject& logo = s.createObject("logo");
        logo.addComponent<ui::Image>();
        GameObject& control = s.createObject("MainControl");
        mc = &control.addComponent<MainControl>();
        mc->clicks = &control.addComponent<AudioSource>();
        fonts = &control.addComponent<FixedFonts>();
        mc->language = language_;

        GameObject& narrationObject = s.createObject("Narration");
        narration = &narrationObject.addComponent<AudioDesc>();
        narration->AS = &narrationObject.addComponent<AudioSource>();
        // Automatic play is off here and on the spoken names, so a playing source shows that the
        // code under test started it.
        narration->AS->setPlayOnAwake(false);
        narration->AC = descriptions;
        GameObject& muted = s.createObject("Muted", &narrationObject.transform());
        narration->child = &muted;
        mc->ADesc = narration;
        GameObject& narrationButton = s.createObject("NarrationButton");
        narrationButton.setActive(false);
        mc->AudioBtnDescription = &narrationButton;

        // The order matters: index 0 is the library view and index 1 the AR view. The scene starts
        // with the library rig off.
        for (const char* rig : {"LibraryRig", "ARRig"}) mc->myCamera.push_back(&s.createObject(rig));
        mc->myCamera[0]->setActive(false);
        GameObject& gallery = s.createObject("Gallery");
        mc->galeryParentList = &gallery.transform();
        GameObject& infos = s.createObject("Info3D");
        GameObject& cards = s.createObject("Cards");
        // Slots, information objects, cards, models and names are added in step, so one index
        // means the same character in each list.
        for (int i = 0; i < kCount; ++i) {
            const std::string n = std::to_string(i);
            s.createObject("Slot" + n, &gallery.transform());
            GameObject& information = s.createObject("key" + n, &infos.transform());
            information.setActive(false);
            mc->info3D.push_back(&information);
            GameObject& cardObject = s.createObject("Card_" + n, &cards.transform());
            cardObject.addComponent<ImageTargetBehaviour>();
            auto& tracker = cardObject.addComponent<ImageTracker>();
            tracker.positionObj = i;
            tracker.logo = &logo;
            // The upright holder must be created first, since tests and code reach the holders as
            // child 0 and child 1 of the card.
            GameObject& upright = s.createObject("Upright", &cardObject.transform());
            s.createObject("Turned", &cardObject.transform());
            GameObject& character = s.createObject("Character" + n, &upright.transform());
            auto& voice = character.addComponent<AudioSource>();
            voice.setPlayOnAwake(false);
            voice.setClip(names[static_cast<size_t>(i)]);
            // The figure must be the character's first child: tests look for the Animation on
            // model(i).child(0).
            GameObject& figure = s.createObject("Figure", &character.transform());
            auto& animation = figure.addComponent<Animation>();
            auto clip = makeAsset<AnimationClip>();
            clip->setName("anim2");
            clip->setLength(2);
            animation.setClip(clip);
            animation.setPlayAutomatically(false);
            GameObject& body = s.createObject("Body", &figure.transform());
            // Without a renderer shown() would report this model as hidden for good.
            body.addComponent<MeshRenderer>();
            mc->object3dList.push_back(&character.transform());
            mc->MarkerList.push_back(&cardObject.transform());
            mc->occupationList.push_back("Name " + n);
            mc->DescList.push_back("Description " + n);
        }

        GameObject& panel = s.createObject("InfoPanel");
        // The children are created in the order that panelText() paths count them: title 0,
        // description 1, heading 2, footnote 3.
        GameObject& body = s.createObject("Body", &panel.transform());
        text(s, "Title", &body.transform());
        GameObject& description = s.createObject("Description", &body.transform());
        text(s, "Text", &description.transform());
        text(s, "Heading", &body.transform());
        text(s, "Footnote", &body.transform());
        GameObject& library = s.createObject("Library");
        GameObject& listbar = s.createObject("listbar", &library.transform());
        GameObject& bar = s.createObject("Bar", &listbar.transform());
        bar.addComponent<ui::Image>();
        text(s, "Name", &bar.transform());
        // Without this, a second load would append its buttons behind the old ones, and button(0)
        // would still return an object of the previous scene.
        buttons_.clear();
        for (int i = 0; i < kCount; ++i)
            buttons_.push_back(&s.createObject(std::to_string(i), &library.transform()));
        info = &library.addComponent<menuInfo>();
        info->MC = mc;
        info->panelUI = &panel;
        info->listbarObj = &listbar;
        info->object3DParent = &gallery.transform();
        info->colorCon.assign(kCount, Color32{10, 20, 30, 255});
    }
};

}  // namespace brindle::testing
