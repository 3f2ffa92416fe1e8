// ARColoringMenu: the colouring scene's numbered panels, on the scene object "Main".
//
// `panerARObj` holds the scene's panels; slots 0 to 11 form one exclusive group that
// openARpanel(pos) switches to `pos` (a slot from 12 on is shown without hiding the group).
// `arpanel`, when set, is shown while this component is active. openlink() opens the card
// information page in the system browser. The class-wide `_ARColoringMenu` is the scene's
// menu instance, through which the colouring scene's language manager keeps the current
// `language`; it lives for the run and is not reset when the scene loads again. Before the first
// frame, once it is the current instance, the menu starts the first language load of the
// language manager on its object (colouring_language.hpp).
// Every button here plays the click sound of the ColoringMenu on "menuControl".
#pragma once

#include <string>
#include <vector>

#include "colouring/coloring_menu.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"

namespace brindle {

class ARColoringMenu : public Component {
  public:
    static constexpr int kExclusivePanels = 12;

    static inline Ref<ARColoringMenu> _ARColoringMenu;

    std::string language;
    Ref<ColoringMenu> CM;
    std::vector<Ref<GameObject>> panerARObj;
    Ref<GameObject> arpanel;
    // The product's card information page (an application setting the scene carries).
    std::string cardInfoAddress = "https://brindle.example/brindle.html";

    void openARpanel(int pos);
    void closeMenu(GameObject* gm);
    void openlink();

    static void describe(ClassBuilder<ARColoringMenu>& c);

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void playClick() const;
};

}  // namespace brindle
