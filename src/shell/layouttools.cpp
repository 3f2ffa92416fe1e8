/*
 * Converts fractions into sizes for the grid once, at start, so later changes to the rectangle or
 * the fields do not reach it.
 */
#include "shell/layouttools.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

void layouttools::describe(ClassBuilder<layouttools>& c) {
    c.field("scalex", &layouttools::scalex)
        .field("scaley", &layouttools::scaley)
        .field("spacingx", &layouttools::spacingx)
        .field("spasingy", &layouttools::spasingy)
        .field("height", &layouttools::height);
}

void layouttools::start() {
    rectT = gameObject().getComponent<ui::RectTransform>();
    auto* grid = gameObject().getComponent<ui::GridLayoutGroup>();
    if (!rectT || !grid) {
        logWarning("layouttools on '" + gameObject().path() +
                   "' needs a RectTransform and a GridLayoutGroup");
        return;
    }
    Rect r = rectT->rect();
    // One side serves both axes, which keeps cell proportions at scalex to scaley: a width of 400
    // with 0.25 and 0.5 gives cells of 100 by 200.
    float length = height ? r.height : r.width;
    grid->setCellSize({length * scalex, length * scaley});
    grid->setSpacing({length * spacingx, length * spasingy});
}

}  // namespace brindle
