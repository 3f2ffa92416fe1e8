// menuInfo: the information panel of the AR scene's library display.
//
// While it is active its panel `panelUI` is shown. The panel's layout as addressed here:
//   panelUI child 0            the panel body
//     body child 0             title text (the character's name)
//     body child 1, child 0    description text
//     body children 2 and 3    two further texts
// Fonts come from the interface fonts of the scene controller's object (panel_font_source.hpp):
// font 1 and a bold title for "turki", font 0 and a normal title otherwise.
//
// Buttons: PilCharOnLibrary(button) chooses another character (buttons named "0" to "25"),
// backHome() returns to the AR display, shareInfo() opens the character's encyclopedia article
// (the base address followed by the name, unescaped), OpenFooterBar() opens or closes the footer.
// `jobName` and `infoData` are class-wide and written by MainControl too.
#pragma once

#include <string>
#include <vector>

#include "ar_cards/main_control.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

class menuInfo : public Component {
  public:
    static inline Ref<menuInfo> cur;
    static inline std::string jobName;
    static inline std::string infoData;

    Ref<MainControl> MC;
    std::vector<Color32> colorCon;
    Ref<Transform> object3DParent;
    ui::TextStyle deskripsiStyle;
    Ref<GameObject> listbarObj;
    Ref<GameObject> FootbarObj;
    Ref<GameObject> panelUI;
    bool open = false;
    // The encyclopedia's article address prefix (an application setting carried by the scene).
    std::string encyclopediaBaseAddress = "https://en.wikipedia.org/wiki/";

    void PilCharOnLibrary(GameObject* pilihan);
    void backHome();
    void shareInfo();
    void OpenFooterBar();

    // panelUI's texts by the layout above; null when the panel lacks them.
    ui::Text* titleText() const;
    ui::Text* descriptionText() const;

    static void describe(ClassBuilder<menuInfo>& c);

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void applyLanguageFonts();
};

// The decimal index a character button is named with, or -1 (logged) when it is not one.
int characterButtonIndex(const GameObject* button);

}  // namespace brindle
