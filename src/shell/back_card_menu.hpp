// backCardMenu: a "Back" button drawn in every interface pass at the top-left corner, 0.1 H wide
// and 0.2 H high (H the screen height in pixels); pressing it loads the scene at build position 1,
// the scene chooser.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace brindle {

class backCardMenu : public Component {
  public:
    static constexpr int kChooserBuildIndex = 1;

    // The button's rectangle, pixels from the top-left corner.
    static Rect buttonRect();

    static void describe(ClassBuilder<backCardMenu>& c);

  protected:
    void onGUI() override;
};

}  // namespace brindle
