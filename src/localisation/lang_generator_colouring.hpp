// LangGeneratorColouring: keeps the colouring scene "ColorMe" in the chosen language. It sits on
// "Main" beside ARColoringMenu, which starts the first load (secondLang) before the first frame.
//
// It works like the AR scene's LangGenerator, with the same popup, marker, language buttons,
// settings, URL requests and pack storage (language_packs.hpp), so a pack fetched in one scene
// serves the other. The current language is ARColoringMenu::_ARColoringMenu->language; the
// ready flag is GetUVMeshFromMarker::startReady. A load runs
//   checkkoneksi   creates the pack folder, waits 0.1 s, takes "starts" from the settings when it
//                  is not 0, puts the marker on the language's button and asks the signed-URL
//                  client for "vo/<language>_vo"
//   FinishFoundURl the client's answer starts callLanguage
//   callLanguage   stores "starts" and "language"; unless the pack is stored already or there is
//                  no URL, downloads it (no time limit) and stores it only when it opens as the
//                  pack "<language>_vo" (save logs "Saved Data to: ...")
//   LoadObject     opens the stored pack of the language or else "english_vo", gives each model
//                  of CM.Object3dList the Title clip of its voice record (a record without one, or
//                  a model past the pack's records, keeps its clip), refreshes the active
//                  ReplaceUI labels below `cnvs` and ends the load
// There is no description file, no narration, no story mark and no click sound here; `langbool`
// is true only while GetBtnLang runs, and buttonLangColoring ignores presses meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "colouring/coloring_menu.hpp"
#include "colouring/colouring_language.hpp"
#include "localisation/scene_languages.hpp"
#include "platform/bundles.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/ui_text.hpp"
#include "platform/web.hpp"

namespace brindle {

class LangGeneratorColouring : public Component, public ColouringLanguageLoader, public SceneLanguages {
  public:
    Ref<GameObject> popup;
    Ref<GameObject> load;
    std::vector<Ref<GameObject>> listBtnLang;
    Ref<Transform> roudedObj;
    Ref<Transform> ParentDummyObjBtn;
    std::string AlihBahasa;
    Ref<ColoringMenu> CM;
    Ref<GameObject> cnvs;
    Ref<ui::Text> progress;
    std::string filepath;
    WebOperation loadFromServer;
    std::shared_ptr<ContentBundle> bundle;
    Ref<GameObject> ACD_Tmp;
    int starts = 0;
    bool langbool = false;

    void secondLang() override;
    void actiPopup();
    void GetBtnLang();
    void GetButton();
    void gantibahasa(std::string bahasa);
    void closed();
    void ResetLanguange();
    Routine checkkoneksi(std::string bahasa);
    void FinishFoundURl(std::string url);
    Routine callLanguage(std::string url, std::string Negara);
    void save(const std::vector<std::uint8_t>& data, const std::string& paths);
    Routine LoadObject();

    bool hasLanguageButton(std::string_view language) const override;

    // The stored pack file of `language`.
    std::string packPath(std::string_view language) const;
    // True from the start of a load until its finish step.
    bool loadRunning() const { return running_; }

    static void describe(ClassBuilder<LangGeneratorColouring>& c);

  protected:
    void update() override;

  private:
    std::string markerName() const;
    // The current language, held by the scene menu's current instance ("" without one).
    std::string language() const;
    void setLanguage(const std::string& language);
    void startLoad(const std::string& language);
    void askForPack(const std::string& language);
    void takeClips();
    void finish();

    bool running_ = false;
};

}  // namespace brindle
