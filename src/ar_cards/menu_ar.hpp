// MenuAR: the interface controller of the AR scene "Brindle".
//
// It owns the numbered panels `panerARObj` (slots 0 to 14 are one exclusive group that
// openARpanel(pos) switches; slot 11 is also hidden by the language manager for "korean"; slot 15
// is hidden on iPads; slots 16 and up are shown by openARpanel but never hidden by it), the side
// bar (animator boolean "bar"), the character chooser of the library display (pilCharacter, the
// buttons named "0" to "25"), the sound switch (setupMusic), the instruction panel
// (closeInstruction, getthecard) and the way into the colouring scene (openColorMe: the named
// scene, or "menu" when the settings key "menu" holds that name).
//
// In the stereo viewer mode (exitMenu::Current's flag) the back key, once the first language
// load has ended, and the way into the colouring scene both lead out of the mode instead: the
// logo and panel slot 15 come back and the stereo switch on this object (stereo_view_switch.hpp)
// is flipped.
//
// At creation it becomes `current`, creates the gallery folder and starts the scene's first
// language load through the language manager on MC's object (scene_language.hpp); `startReady`
// stays false until that load ends. Class-wide fields live for the whole run: `mutes` (the user
// switched sound off; narration is skipped) and `startReady` are not reset when the scene loads
// again, `open` is.
#pragma once

#include <string>
#include <vector>

#include "ar_cards/main_control.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"

namespace brindle {

class MenuAR : public Component {
  public:
    static inline Ref<MenuAR> current;
    static inline bool open = false;
    static inline bool mutes = false;
    static inline bool startReady = false;

    static constexpr int kExclusivePanels = 15;
    static constexpr int kIPadPanel = 15;

    Ref<MainControl> MC;
    std::vector<Color32> colorCon;
    Ref<GameObject> ARCanvas;
    Ref<GameObject> sidebarObj;
    Ref<GameObject> listbarObj;
    Ref<GameObject> logo;
    Ref<GameObject> gm;
    std::vector<Ref<GameObject>> panerARObj;
    int statusMenu = 0;
    std::string thumbTexPath;
    // The card information page (an application setting carried by the scene).
    std::string cardInformationAddress = "https://brindle.example/brindle.html";

    void openARpanel(int pos);
    void sideBars();
    void Captureactipe();
    void Captureoff();
    void pilCharacter(GameObject* pilihan);
    void setupMusic();
    void closeInstruction(GameObject* obj);
    void getthecard(GameObject* obj);
    void openColorMe(std::string sceneName);
    void closeMenu(GameObject* target);

    // The panel in slot `index`, or null.
    GameObject* panel(int index) const;

    static void describe(ClassBuilder<MenuAR>& c);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onGUI() override;

  private:
    bool stereoMode() const;
    void leaveStereoMode(bool click);
    void playClick() const;
    void setSideBar(bool opened);
};

}  // namespace brindle
