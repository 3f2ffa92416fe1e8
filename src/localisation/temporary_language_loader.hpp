// TemporaryLanguageLoader: fills the AR scene's character names and descriptions from the
// language's description file until the AR scene's language pack manager takes over (which
// also fetches the voice packs, sets the spoken-name and narration clips and refreshes the
// labels; this loader sets no clips).
//
// Before the first frame it takes the language from the settings key "language" (else
// MC->language, else "english"), stores it in MC->language, reads
// "Resources/InfoData/brindle_<language>_desc.json" from the content folder and, for each
// character j of MC->occupationList, takes list j's first value as the name (without "<b>",
// "</b>" and line feeds; shaped for right-to-left languages) and its second value as the
// description. A missing or malformed file leaves the lists as the scene set them.
//
// It also holds the interface fonts `Fdefault` (0: default, 1: "turki") that the information
// panel uses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ar_cards/main_control.hpp"
#include "ar_cards/panel_font_source.hpp"
#include "localisation/quillang_data.hpp"
#include "platform/class_builder_fwd.hpp"

namespace brindle {

class TemporaryLanguageLoader : public Component, public PanelFontSource {
  public:
    Ref<MainControl> MC;
    std::vector<std::shared_ptr<Font>> Fdefault;

    const std::vector<std::shared_ptr<Font>>& panelFonts() const override { return Fdefault; }

    // Fills MC's lists from a parsed description file (exposed for tests and for reuse).
    static void applyDescriptions(MainControl& controller, const QuillangDataJSON& file);
    // The name as shown: rich-text bold markers and line feeds removed.
    static std::string displayName(std::string name);

    static void describe(ClassBuilder<TemporaryLanguageLoader>& c);

  protected:
    void start() override;
};

}  // namespace brindle
