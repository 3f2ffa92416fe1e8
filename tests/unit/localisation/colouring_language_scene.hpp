// The language parts of the colouring scene, built in code: "Main" with ARColoringMenu and the
// colouring language manager, "menuControl" with the ColoringMenu and three models (each with its
// spoken-name source), the popup with eight language buttons (buttonLangColoring, one face child
// each; the marker "english" on the English button), the overlay, an interface label with a
// ReplaceUI key, and the signed-URL client.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "colouring/ar_coloring_menu.hpp"
#include "colouring/coloring_menu.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "language_scene.hpp"
#include "localisation/button_lang_coloring.hpp"
#include "localisation/lang_generator_colouring.hpp"

namespace brindle::testing {

// The pointers do not own anything: they name objects of the scene last passed to build, and each
// scene load that calls build again replaces them.
struct ColouringLanguageScene {
    static constexpr int kModels = 3;

    ARColoringMenu* menu = nullptr;
    ColoringMenu* cm = nullptr;
    LangGeneratorColouring* lg = nullptr;
    ui::Text* label = nullptr;
    std::vector<GameObject*> buttons;
    std::vector<AudioSource*> models;

    void build(Scene& s) {
        // The same struct serves every load of a test. Entries left from an earlier scene would
        // sit at the front of the lists, where button() and clipName() would find them first.
        buttons.clear();
        models.clear();
        ARColoringMenu::_ARColoringMenu = nullptr;
        s.createObject("GetTokenURL").addComponent<GetTokenURL>();
        GameObject& menuControl = s.createObject("menuControl");
        cm = &menuControl.addComponent<ColoringMenu>();
        for (int i = 0; i < kModels; ++i) {
            GameObject& model = s.createObject("Model" + std::to_string(i));
            AudioSource& source = model.addComponent<AudioSource>();
            source.setPlayOnAwake(false);
            // Each model starts with its own named clip, so a model that receives nothing from a
            // pack can be recognised: clipName(1) still gives "scene clip 1".
            source.setClip(AudioClip::makeSilent("scene clip " + std::to_string(i), 1));
            cm->Object3dList.push_back(&model.transform());
            models.push_back(&source);
        }

        GameObject& canvas = s.createObject("Canvas");
        GameObject& popup = s.createObject("LanguagePopup", &canvas.transform());
        GameObject& parent = s.createObject("Buttons", &popup.transform());
        for (const std::string& language : kLanguages) {
            GameObject& button = s.createObject(language, &parent.transform());
            s.createObject("Face", &button.transform());
            button.addComponent<buttonLangColoring>();
            buttons.push_back(&button);
        }
        // The marker hangs beside the Face, so its button has two children and the others have
        // one. This relies on English being the first entry of kLanguages.
        GameObject& marker = s.createObject("english", &buttons[0]->transform());
        popup.setActive(false);
        GameObject& load = s.createObject("Loading", &canvas.transform());
        load.setActive(false);
        GameObject& labelObject = s.createObject("Title", &canvas.transform());
        label = &labelObject.addComponent<ui::Text>();
        label->setText("scene text");
        labelObject.addComponent<ReplaceUI>().key = "language_title";

        // Main comes last because the manager points at objects built above. Its fields are filled
        // before ARColoringMenu joins it on the same object.
        GameObject& main = s.createObject("Main");
        lg = &main.addComponent<LangGeneratorColouring>();
        lg->CM = cm;
        lg->popup = &popup;
        lg->load = &load;
        lg->cnvs = &canvas;
        lg->ParentDummyObjBtn = &parent.transform();
        for (GameObject* b : buttons) lg->listBtnLang.push_back(b);
        lg->roudedObj = &marker.transform();
        menu = &main.addComponent<ARColoringMenu>();
    }

    // An unknown name throws instead of returning null, so a misspelt language fails its test at
    // once.
    GameObject& button(const std::string& language) {
        for (GameObject* b : buttons)
            if (b->name() == language) return *b;
        throw std::runtime_error("no button " + language);
    }
    // Imitates a press: the button hands itself to its own roundedFunction, which may refuse to
    // move the marker.
    void mark(const std::string& language) {
        button(language).getComponent<buttonLangColoring>()->roundedFunction(&button(language));
    }
    // The flag is static and can survive a scene change, so callers clear it before a new load.
    // While it is false, lg is not touched.
    bool settled() const { return GetUVMeshFromMarker::startReady && !lg->loadRunning(); }
    std::string marker() const { return lg->roudedObj->gameObject().name(); }
    GameObject* markerButton() const { return &lg->roudedObj->parent()->gameObject(); }
    // Gives an empty string for a model without a clip, which differs from a kept "scene clip"
    // name.
    std::string clipName(int i) const {
        auto clip = models[static_cast<size_t>(i)]->clip();
        return clip ? clip->name() : "";
    }
};

}  // namespace brindle::testing
