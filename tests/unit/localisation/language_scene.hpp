// The language parts of an AR scene, built in code: MainControl with three characters or more (each
// model with its spoken-name source), the narration player, the language manager with its
// popup, overlay, eight language buttons (one face child each; the marker "english" on the
// English button), an interface label with a ReplaceUI key, the AR menu with twelve panels
// (slot 11 the story panel), and the signed-URL client. Language files are written to a folder
// given as the application data path.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ar_cards/audio_desc.hpp"
#include "ar_cards/main_control.hpp"
#include "ar_cards/menu_ar.hpp"
#include "localisation/button_lang.hpp"
#include "localisation/lang_generator.hpp"
#include "localisation/replace_ui.hpp"
#include "platform/engine.hpp"
#include "platform/ui_text.hpp"
#include "remote/get_token_url.hpp"

namespace brindle::testing {

inline const std::vector<std::string> kLanguages{"english", "english_uk", "turki",   "japanese",
                                                 "korean",  "arabic",     "persian", "hebrew"};

struct LanguageScene {
    static constexpr int kCharacters = 3;
    int characters = kCharacters;

    MainControl* mc = nullptr;
    LangGenerator* lg = nullptr;
    AudioDesc* narration = nullptr;
    MenuAR* menu = nullptr;
    GetTokenURL* client = nullptr;
    ui::Text* label = nullptr;
    ui::Text* listName = nullptr;
    std::vector<GameObject*> buttons;
    std::vector<GameObject*> panels;

    void build(Scene& s) {
        buttons.clear();
        panels.clear();
        client = &s.createObject("GetTokenURL").addComponent<GetTokenURL>();
        GameObject& control = s.createObject("MainControl");
        mc = &control.addComponent<MainControl>();
        mc->clicks = &control.addComponent<AudioSource>();
        mc->clicks->setPlayOnAwake(false);
        mc->clicks->setClip(AudioClip::makeSilent("click", 0.2));
        GameObject& narrationObject = s.createObject("Narration");
        narration = &narrationObject.addComponent<AudioDesc>();
        narration->AS = &narrationObject.addComponent<AudioSource>();
        narration->AS->setPlayOnAwake(false);
        mc->ADesc = narration;
        for (int i = 0; i < characters; ++i) {
            GameObject& model = s.createObject("Model" + std::to_string(i));
            model.addComponent<AudioSource>().setPlayOnAwake(false);
            mc->object3dList.push_back(&model.transform());
            mc->occupationList.push_back("scene name " + std::to_string(i));
            mc->DescList.push_back("scene description " + std::to_string(i));
        }

        GameObject& canvas = s.createObject("Canvas");
        GameObject& popup = s.createObject("LanguagePopup", &canvas.transform());
        GameObject& parent = s.createObject("Buttons", &popup.transform());
        for (const std::string& language : kLanguages) {
            GameObject& button = s.createObject(language, &parent.transform());
            s.createObject("Face", &button.transform());
            button.addComponent<buttonLang>();
            buttons.push_back(&button);
        }
        GameObject& marker = s.createObject("english", &buttons[0]->transform());
        popup.setActive(false);
        GameObject& load = s.createObject("Loading", &canvas.transform());
        GameObject& progress = s.createObject("Progress", &load.transform());
        load.setActive(false);
        GameObject& labelObject = s.createObject("Title", &canvas.transform());
        label = &labelObject.addComponent<ui::Text>();
        label->setText("scene text");
        labelObject.addComponent<ReplaceUI>().key = "language_title";
        // The list bar's name label under character button "1": Name -> Bar -> listbar -> "1".
        GameObject& chooser = s.createObject("1", &canvas.transform());
        GameObject& listbar = s.createObject("listbar", &chooser.transform());
        GameObject& bar = s.createObject("Bar", &listbar.transform());
        listName = &s.createObject("Name", &bar.transform()).addComponent<ui::Text>();

        lg = &control.addComponent<LangGenerator>();
        lg->MC = mc;
        lg->popup = &popup;
        lg->load = &load;
        lg->cnvs = &canvas;
        lg->ParentDummyObjBtn = &parent.transform();
        for (GameObject* b : buttons) lg->listBtnLang.push_back(b);
        lg->roudedObj = &marker.transform();
        lg->texTmp = listName;
        lg->progress = &progress.addComponent<ui::Text>();

        GameObject& menuObject = s.createObject("menuControl");
        for (int i = 0; i < 12; ++i) panels.push_back(&s.createObject("Panel" + std::to_string(i)));
        menu = &menuObject.addComponent<MenuAR>();
        menu->MC = mc;
        for (GameObject* p : panels) menu->panerARObj.push_back(p);
    }

    GameObject& button(const std::string& language) {
        for (GameObject* b : buttons)
            if (b->name() == language) return *b;
        throw std::runtime_error("no button " + language);
    }
    // Presses the language button of `language` (the popup has been open for a frame).
    void mark(const std::string& language) {
        button(language).getComponent<buttonLang>()->roundedFunction(&button(language));
    }
    bool settled() const { return MenuAR::startReady && !lg->loadRunning(); }
    std::string marker() const { return lg->roudedObj->gameObject().name(); }
    GameObject* markerButton() const { return &lg->roudedObj->parent()->gameObject(); }
};

// Writes "brindle_<language>_desc.json" (names "<b><language> name j</b>\n", descriptions
// "<language> description j") and "brindle_<language>_ui.json" (language_title: "<language>
// title") for every language into `dataPath`/StreamingAssets/Resources/InfoData/.
inline void writeLanguageFiles(const std::filesystem::path& dataPath, int characters) {
    const auto folder = dataPath / "StreamingAssets/Resources/InfoData";
    std::filesystem::create_directories(folder);
    for (const std::string& language : kLanguages) {
        std::ofstream desc(folder / ("brindle_" + language + "_desc.json"));
        desc << R"({"data": [)";
        for (int j = 0; j < characters; ++j)
            desc << (j ? "," : "") << R"({"item_name": "c", "items": [{"key": "name", "value": "<b>)"
                 << language << " name " << j << R"(</b>\n"}, {"key": "description", "value": ")" << language
                 << " description " << j << R"("}]})";
        desc << "]}";
        std::ofstream ui(folder / ("brindle_" + language + "_ui.json"));
        ui << R"({"data": [{"item_name": "ui", "items": [{"key": "language_title", "value": ")" << language
           << R"( title"}]}]})";
    }
}

}  // namespace brindle::testing
