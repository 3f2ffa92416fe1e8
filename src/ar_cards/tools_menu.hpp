// toolsMenu: the expandable tools panel of the AR scene and of the colouring scene.
//
// `toolsAR` holds the tool groups. Group 0: child 0 its panel, child 1 the image showing its
// icon. Group 1: child 0 its panel, child 1 its panel in "korean" (AR scene), child 2 its icon
// image, child 3 an element the language manager shows and hides (not touched here). The icons
// are `SPganti`: 0 group 0 closed, 1 group 0 open, 2 group 1 closed, 3 group 1 open. A group is
// open when its child 0 is active (for group 1 in the AR scene, also when its child 1 is).
//
// In the AR scene (`mainScene` 0, beside MainControl, whose language and click sound it uses) a
// tool button opens its group or closes it when open; only groups 0 and 1 open, and opening one
// closes every other, so at most one is open. In the colouring scene (beside ColoringMenu, whose
// click sound it uses) only group 0 opens; another group's button closes it when it is open and
// otherwise does nothing, and the other groups are left alone.
#pragma once

#include <memory>
#include <vector>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/sprite.hpp"

namespace brindle {

class toolsMenu : public Component {
  public:
    enum Icon { Group0Closed = 0, Group0Open = 1, Group1Closed = 2, Group1Open = 3 };

    std::vector<Ref<GameObject>> toolsAR;
    std::vector<std::shared_ptr<Sprite>> SPganti;
    int mainScene = 0;

    // Bound to the tool buttons with their group number.
    void openToolsAR(int posTool);
    // Hides `gm`, without a click sound.
    void closemenu(GameObject* gm);
    // Shows icon 0 on the image of `gm`.
    void gantiTexture(GameObject* gm);

    bool isOpen(int group) const;

    static void describe(ClassBuilder<toolsMenu>& c);

  private:
    void openInArScene(int posTool);
    void openInColouringScene(int posTool);
    bool korean() const;
    Transform* part(int group, int child) const;
    bool partActive(int group, int child) const;
    void setPart(int group, int child, bool active) const;
    void setIcon(int group, Icon icon) const;
    int groupCount() const { return static_cast<int>(toolsAR.size()); }
};

}  // namespace brindle
