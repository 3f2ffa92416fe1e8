// Sizes the grid layout beside it from its own rectangle, once, before the first frame: cells and
// spacing are fractions of the rectangle's height (or width).
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/ui_grid_layout_group.hpp"
#include "platform/ui_rect_transform.hpp"

namespace brindle {

class layouttools : public Component {
  public:
    Ref<ui::RectTransform> rectT;
    float scalex = 0, scaley = 0;
    float spacingx = 0, spasingy = 0;
    bool height = false;

    static void describe(ClassBuilder<layouttools>& c);

  protected:
    void start() override;
};

}  // namespace brindle
