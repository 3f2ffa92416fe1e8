// LangGenerator: keeps the AR scene "Brindle" in the chosen language. It sits on "MainControl"
// beside MainControl and holds the interface fonts `Fdefault` (0: default, 1: "turki") that the
// information panel uses.
//
// A language load (langFist at the scene's start, gantibahasa from the popup's apply button,
// ResetLanguange, checkdefault) runs as a chain of routines:
//   checkkoneksi   creates the pack folder, waits 0.1 s, puts the marker on the language's button
//                  and asks the signed-URL client (GetTokenURL) for "vo/<language>_vo"
//   FinishFoundURl the client's answer starts callLanguage
//   callLanguage   stores "starts" and "language"; unless the pack is stored already or there is
//                  no URL, downloads it (10 s) and stores it only when the bundle service opens
//                  the bytes (the manifest's sizes and checksums) as the pack named
//                  "<language>_vo"; a pack that fails is discarded and the load goes on
//   LoadObject     reads the description file (names, descriptions; names shaped for the
//                  right-to-left languages), clears the story mark (or, for "korean" and when no
//                  mark is shown, hides panel 11 of the AR menu), waits 1 s, opens the stored pack
//                  of the language or else the stored "english_vo" and sets every model's spoken
//                  name and the narration clips from its AudioClipData, refreshes the active
//                  ReplaceUI labels below `cnvs` and ends the load
// While a load runs `load` (the overlay) is shown and MenuAR::startReady is false; `progress`,
// when set, shows the download's progress (percent) and a moving mark while the client waits.
//
// Packs are stored under the persistent data folder ("Resources/audiostory/vo/<language>_vo"),
// written atomically; a stored pack is never fetched again, and the colouring scene's manager
// shares them (language_packs.hpp). Only a name that one of the scene's language buttons carries
// (scene_languages.hpp) becomes part of a path. The story player and the tools panel are not part
// of the scene yet; their parts of a load are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ar_cards/main_control.hpp"
#include "ar_cards/panel_font_source.hpp"
#include "ar_cards/scene_language.hpp"
#include "localisation/scene_languages.hpp"
#include "platform/bundles.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/ui_text.hpp"
#include "platform/web.hpp"
#include "remote/popup_language_choice.hpp"

namespace brindle {

class LangGenerator : public Component,
                      public SceneLanguageLoader,
                      public PanelFontSource,
                      public SceneLanguages,
                      public PopupLanguageChoice {
  public:
    // 1 after the user applied a language from the popup, 0 after the popup was closed.
    static inline int pilihan = 0;

    Ref<GameObject> popup;
    Ref<GameObject> load;
    std::vector<Ref<GameObject>> listBtnLang;
    Ref<Transform> roudedObj;
    Ref<Transform> ParentDummyObjBtn;
    std::string AlihBahasa;
    Ref<MainControl> MC;
    Ref<GameObject> cnvs;
    std::vector<std::shared_ptr<Font>> Fdefault;
    Ref<ui::Text> texTmp;
    Ref<ui::Text> progress;
    std::string filepath;
    std::string textTmpUi;
    WebOperation loadFromServer;
    std::shared_ptr<ContentBundle> bundle;
    Ref<GameObject> _ACD_Tmp;
    int starts = 0;

    void langFist() override;
    bool languageAppliedFromPopup() const override { return pilihan == 1; }
    void actiPopup();
    void GetBtnLang();
    void GetButton();
    void gantibahasa(std::string bahasa);
    void closed();
    void ResetLanguange();
    void checkdefault();
    Routine checkkoneksi(std::string bahasa);
    void FinishFoundURl(std::string url);
    Routine callLanguage(std::string url, std::string Negara);
    void save(const std::vector<std::uint8_t>& data, const std::string& paths);
    void SetRTL(std::string_view value);
    Routine LoadObject();

    bool hasLanguageButton(std::string_view language) const override;
    const std::vector<std::shared_ptr<Font>>& panelFonts() const override { return Fdefault; }

    // The description file's URL for `language`, in the content folder "Resources/InfoData/".
    static std::string descriptionUrl(std::string_view language);
    // The stored pack file of `language`.
    std::string packPath(std::string_view language) const;
    // True from the start of a load until its finish step.
    bool loadRunning() const { return running_; }

    static void describe(ClassBuilder<LangGenerator>& c);

  protected:
    void update() override;

  private:
    void placeMarker(const std::string& language);
    std::string markerName() const;
    void startLoad(const std::string& language);
    void askForPack(const std::string& language);
    void takeClips();
    void finish();

    bool running_ = false;
};

}  // namespace brindle
