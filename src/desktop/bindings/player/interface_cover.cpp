/*
 * Collects the screen rectangles of what the active root canvases show, and finds the scale they
 * are drawn at. interfaceCover starts a Walk from each such canvas; Walk::add recurses through the
 * children and asks shows about each object. Nothing is kept between calls, so the answer holds
 * for the scene as it is at that moment.
 */
#include "desktop/bindings/player/interface_cover.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_graphic.hpp"
#include "platform/ui_rect_transform.hpp"
#include "platform/ui_text.hpp"

namespace brindle::player {

namespace {

// A graphic fainter than this shows nothing worth keeping clear.
constexpr float kSeenAlpha = 0.05f;
// A graphic over this share of the screen is a backdrop: nothing could stand clear of it.
constexpr float kBackdropShare = 0.6f;

struct Walk {
    float screenWidth;
    float screenHeight;
    std::vector<Rect> rects;

    void add(const GameObject& object) {
        // An inactive object ends its whole branch, while one that shows nothing or is a backdrop
        // is left out alone and its children are still visited.
        if (!object.activeInHierarchy()) return;
        if (const ui::RectTransform* rect = object.getComponent<ui::RectTransform>(); rect && shows(object)) {
            const Rect r = rect->screenRect();
            // On a 1000 x 500 screen the limit is 300000 square pixels. A listed rectangle is
            // flipped to count from the top: y 100 and height 50 become y 350.
            if (r.width * r.height < kBackdropShare * screenWidth * screenHeight)
                rects.push_back({r.x, screenHeight - (r.y + r.height), r.width, r.height});
        }
        for (const Transform* child : object.transform().children()) add(child->gameObject());
    }

    static bool shows(const GameObject& object) {
        // A button that takes clicks counts even when no graphic of it can be seen.
        if (const ui::Button* button = object.getComponent<ui::Button>(); button && button->acceptsClicks())
            return true;
        for (const auto& component : object.components()) {
            const auto* graphic = dynamic_cast<const ui::Graphic*>(component.get());
            if (!graphic || !graphic->isActiveAndEnabled() || graphic->color().a < kSeenAlpha) continue;
            const auto* label = dynamic_cast<const ui::Text*>(graphic);
            if (!label || !label->text().empty()) return true;
        }
        return false;
    }
};

}  // namespace

std::vector<Rect> interfaceCover(int screenWidth, int screenHeight) {
    Walk walk{static_cast<float>(screenWidth), static_cast<float>(screenHeight), {}};
    for (ui::Canvas* canvas : findObjectsOfType<ui::Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) walk.add(canvas->gameObject());
    return std::move(walk.rects);
}

float interfaceScale() {
    float scale = 0;
    for (ui::Canvas* canvas : findObjectsOfType<ui::Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            scale = std::max(scale, canvas->scaleFactor());
    // The start value of 0 marks that no canvas gave a scale.
    return scale > 0 ? scale : 1.0f;
}

}  // namespace brindle::player
