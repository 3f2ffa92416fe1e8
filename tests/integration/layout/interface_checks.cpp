/*
 * Judges one drawn frame of the interface and returns each problem as a sentence.
 * interfaceProblems lists the active objects in drawing order, then runs the button, label and
 * camera status checks, which share that order and append to one list. Positions come from the
 * scene and from the player's quads, colours behind text from the frame's pixels, so all of these
 * must belong to the same moment. Scene rectangles count y from the bottom and are flipped by
 * topLeft before they are compared with quads or pixels.
 */
#include "interface_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/screen.hpp"
#include "platform/transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_rect_transform.hpp"
#include "platform/ui_text.hpp"

namespace brindle::layout_check {

namespace {

// A graphic at least this opaque hides what is under it.
constexpr float kOpaque = 0.9f;
// Rounding of rectangles to pixels: overlaps and overhangs smaller than this are none.
constexpr float kSlackPx = 1.0f;

// Undoes the sRGB curve for a channel in 0..1: a straight line near black, a power above it. A mid
// grey of 0.5 becomes about 0.214.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha is ignored; a translucent colour
// must be blended first.
double luminance(Color c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    // Walks up to the root and puts each name in front, giving "Root/Panel/Button" for a button
    // two levels down.
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

std::string format(const char* pattern, double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Rectangles that do not meet give a zero side, never a negative one. The other side can still be
// positive, so a shared area needs both above zero.
Rect intersection(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

// Allows the slack on each side: on a screen 160 wide, a right edge at 160.9 is inside and one at
// 161.5 is not.
bool contains(Rect outer, Rect inner) {
    return inner.x >= outer.x - kSlackPx && inner.y >= outer.y - kSlackPx &&
           inner.x + inner.width <= outer.x + outer.width + kSlackPx &&
           inner.y + inner.height <= outer.y + outer.height + kSlackPx;
}

// Every object of the interface in the order the player draws it: root canvases by sorting order,
// each depth first.
class DrawingOrder {
  public:
    DrawingOrder() {
        std::vector<ui::Canvas*> canvases;
        // Nested canvases are reached through their root's children; starting from them as well
        // would list their objects twice.
        for (ui::Canvas* canvas : findObjectsOfType<ui::Canvas>())
            if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvases.push_back(canvas);
        // Stable, so canvases with equal sorting order stay in the order they were found.
        std::stable_sort(canvases.begin(), canvases.end(), [](const ui::Canvas* a, const ui::Canvas* b) {
            return a->sortingOrder() < b->sortingOrder();
        });
        for (ui::Canvas* canvas : canvases) add(canvas->gameObject());
    }

    const std::vector<GameObject*>& objects() const { return objects_; }
    // at() throws for an object that is not in the list, so only active objects below an active
    // root canvas may be asked for.
    size_t indexOf(const GameObject& object) const { return index_.at(&object); }

    // The rectangle of an opaque graphic on `object`, pixels from the top-left; none is empty.
    static Rect opaqueRect(const GameObject& object) {
        const ui::RectTransform* rect = object.getComponent<ui::RectTransform>();
        if (!rect) return {};
        // The first enabled Image or RawImage with enough alpha decides. Only the colour's alpha
        // is looked at, not the texture's, and text does not count as a cover.
        for (const auto& component : object.components()) {
            const auto* image = dynamic_cast<const ui::Image*>(component.get());
            const auto* raw = dynamic_cast<const ui::RawImage*>(component.get());
            const ui::Graphic* graphic = image ? static_cast<const ui::Graphic*>(image) : raw;
            if (graphic && graphic->isActiveAndEnabled() && graphic->color().a >= kOpaque)
                return topLeft(rect->screenRect());
        }
        return {};
    }

    // The opaque graphics drawn after `object` that are not its parents: what is in front of it.
    std::vector<Rect> coversOf(const GameObject& object) const {
        std::vector<Rect> covers;
        // Depth first puts parents before children, so the entries after an object are its own
        // children, later siblings with their branches, and later canvases.
        for (size_t i = indexOf(object) + 1; i < objects_.size(); ++i) {
            if (isAncestor(*objects_[i], object)) continue;
            if (const Rect r = opaqueRect(*objects_[i]); r.width > 0 && r.height > 0) covers.push_back(r);
        }
        return covers;
    }

    static Rect topLeft(Rect r) {
        // On a screen 120 high, a rectangle at y = 10 with height 20 ends 30 above the bottom, so
        // its top-left y is 120 - 30 = 90.
        return {r.x, static_cast<float>(Screen::height()) - (r.y + r.height), r.width, r.height};
    }

    static bool isAncestor(const GameObject& maybeParent, const GameObject& object) {
        for (const Transform* t = object.transform().parent(); t; t = t->parent())
            if (&t->gameObject() == &maybeParent) return true;
        return false;
    }

  private:
    void add(GameObject& object) {
        // An inactive object ends its whole branch, since its children are not active in the
        // hierarchy either.
        if (!object.activeInHierarchy()) return;
        // Stored before the push, when the size is still the position the object is about to take.
        index_[&object] = objects_.size();
        objects_.push_back(&object);
        for (Transform* child : object.transform().children()) add(child->gameObject());
    }

    std::vector<GameObject*> objects_;
    std::unordered_map<const GameObject*, size_t> index_;
};

struct PlacedButton {
    const GameObject* object;
    Rect rect;  // pixels from the top-left
};

// Whether a panel holding `later` (a parent of it with an opaque graphic, drawn after `earlier`)
// covers `overlap`.
bool onPanelOver(const DrawingOrder& order, const PlacedButton& earlier, const PlacedButton& later,
                 Rect overlap) {
    const size_t earlierIndex = order.indexOf(*earlier.object);
    for (const Transform* t = later.object->transform().parent(); t; t = t->parent()) {
        const GameObject& panel = t->gameObject();
        // A dialog's panel drawn over an earlier button excuses the overlap. A background drawn
        // before both buttons has a lower index and does not, and neither does a panel that covers
        // only part of the overlap.
        if (order.indexOf(panel) > earlierIndex && contains(DrawingOrder::opaqueRect(panel), overlap))
            return true;
    }
    return false;
}

void checkButtons(const DrawingOrder& order, Rect screen, std::vector<std::string>& problems) {
    std::vector<PlacedButton> buttons;
    // Buttons are gathered in drawing order, so for i < j button i is always drawn before button
    // j, as onPanelOver requires. Buttons that accept no clicks are left out.
    for (const GameObject* object : order.objects()) {
        const ui::Button* button = object->getComponent<ui::Button>();
        const ui::RectTransform* rect = object->getComponent<ui::RectTransform>();
        if (button && rect && button->acceptsClicks())
            buttons.push_back({object, DrawingOrder::topLeft(rect->screenRect())});
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!contains(screen, buttons[i].rect))
            problems.push_back("button " + pathOf(*buttons[i].object) + " reaches past the screen");
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const Rect overlap = intersection(buttons[i].rect, buttons[j].rect);
            // Enough to skip when either side is within the slack: neighbours that share an edge
            // may overlap by a rounded pixel along their full length.
            if (overlap.width <= kSlackPx || overlap.height <= kSlackPx) continue;
            if (onPanelOver(order, buttons[i], buttons[j], overlap)) continue;
            problems.push_back("buttons " + pathOf(*buttons[i].object) + " and " +
                               pathOf(*buttons[j].object) + " overlap");
        }
    }
}

// The bounds of quads [first, first + count), which must not be empty.
Rect inkedRect(const std::vector<gl::UiQuad>& quads, size_t first, size_t count) {
    Rect inked = quads[first].rect;
    for (size_t q = first + 1; q < first + count; ++q) {
        const Rect r = quads[q].rect;
        // The far edges are taken before x and y move, because the old width only fits the old
        // corner. Spans 10..20 and 15..40 give 10..40, a width of 30.
        const float x1 = std::max(inked.x + inked.width, r.x + r.width);
        const float y1 = std::max(inked.y + inked.height, r.y + r.height);
        inked.x = std::min(inked.x, r.x);
        inked.y = std::min(inked.y, r.y);
        inked.width = x1 - inked.x;
        inked.height = y1 - inked.y;
    }
    return inked;
}

// The least contrast of a text's colour, laid over each pixel behind it, against that pixel;
// pixels under something in front of the label are not its background. None left: nullopt.
std::optional<double> leastContrast(Color text, Rect inked, const std::vector<gl::UiQuad>& quads,
                                    const std::vector<Rect>& covers, const gl::Image& frame) {
    // A glyph's quad grown by a pixel: filtering and pixel snapping may ink the pixel beside it.
    std::vector<Rect> glyphs;
    // Glyphs of all texts are collected, not just this label's, so no ink is mistaken for
    // background.
    for (const gl::UiQuad& quad : quads) {
        const Rect grown{quad.rect.x - 1, quad.rect.y - 1, quad.rect.width + 2, quad.rect.height + 2};
        if (quad.glyphAtlas && intersection(grown, inked).width > 0) glyphs.push_back(grown);
    }
    std::optional<double> least;
    // Widened to whole pixels and clamped to the frame: ink from 10.4 to 20.2 visits columns
    // 10..20. Ink wholly outside the frame visits none.
    const int x0 = std::max(0, static_cast<int>(std::floor(inked.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(inked.y)));
    const int x1 = std::min(frame.width, static_cast<int>(std::ceil(inked.x + inked.width)));
    const int y1 = std::min(frame.height, static_cast<int>(std::ceil(inked.y + inked.height)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const auto at = [&](const Rect& r) { return r.contains(centre); };
            if (std::any_of(glyphs.begin(), glyphs.end(), at) ||
                std::any_of(covers.begin(), covers.end(), at))
                continue;
            const uint8_t* p = frame.at(x, y);
            const Color behind{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
            // A translucent text is judged by the colour it shows. White at alpha 0.5 over black
            // shows as 0.5 grey, with a contrast of about 5.3 instead of 21.
            const Color shown{text.r * text.a + behind.r * (1 - text.a),
                              text.g * text.a + behind.g * (1 - text.a),
                              text.b * text.a + behind.b * (1 - text.a), 1.0f};
            // 21 is the highest possible ratio, 1.05 / 0.05 for white on black, so it can stand in
            // for "none yet" without changing the minimum.
            least = std::min(least.value_or(21.0), contrastRatio(shown, behind));
        }
    }
    return least;
}

void checkLabels(const player::DesktopPlayer& player, const DrawingOrder& order, Rect screen,
                 const gl::Image& frame, std::vector<std::string>& problems) {
    const std::vector<gl::UiQuad>& quads = player.interfaceQuads();
    for (const player::DrawnLabel& drawn : player.drawnLabels()) {
        const GameObject& object = drawn.label->gameObject();
        const std::string name = "label " + pathOf(object) + " (\"" + drawn.label->text() + "\")";
        // Reported without skipping the rest, so one label can have several problems in the list.
        if (!drawn.fits)
            problems.push_back(name + " does not fit its rectangle at " + format("%.0f px", drawn.sizePx));
        if (drawn.quadCount == 0) {
            problems.push_back(name + " draws nothing");
            // inkedRect needs at least one quad, so a label without any stops here.
            continue;
        }
        const Rect inked = inkedRect(quads, drawn.firstQuad, drawn.quadCount);
        if (!contains(screen, inked)) problems.push_back(name + " reaches past the screen");
        const std::optional<double> contrast =
            leastContrast(drawn.label->color(), inked, quads, order.coversOf(object), frame);
        // No value means no background pixel was left to judge, which is not counted as a problem.
        if (contrast && *contrast < kMinimumContrast)
            problems.push_back(name + " has a contrast of " + format("%.2f:1", *contrast) +
                               " against what is behind it");
    }
}

bool overlaps(Rect a, Rect b) {
    const Rect overlap = intersection(a, b);
    return overlap.width > kSlackPx && overlap.height > kSlackPx;
}

void checkCameraStatus(const player::DesktopPlayer& player, const DrawingOrder& order, Rect screen,
                       const gl::Image& frame, std::vector<std::string>& problems) {
    const std::optional<player::DrawnCommand>& drawn = player.drawnCameraStatus();
    const std::string name = "the camera's status (\"" + player.cameraStatus().text() + "\")";
    if (!drawn) {
        // With an empty text, not being drawn is correct; only a text that is missing from the
        // frame is a problem.
        if (!player.cameraStatus().text().empty()) problems.push_back(name + " is not drawn");
        return;
    }
    if (!drawn->fits) problems.push_back(name + " does not fit its box");
    if (!contains(screen, drawn->box)) problems.push_back(name + " reaches past the screen");
    for (const GameObject* object : order.objects()) {
        const ui::Button* button = object->getComponent<ui::Button>();
        const ui::RectTransform* rect = object->getComponent<ui::RectTransform>();
        // A clickable button counts with its whole rectangle even if it is transparent; other
        // objects only with an opaque graphic. Objects with neither give an empty rectangle, which
        // overlaps nothing.
        const Rect shown = button && button->acceptsClicks() && rect
                               ? DrawingOrder::topLeft(rect->screenRect())
                               : DrawingOrder::opaqueRect(*object);
        if (overlaps(shown, drawn->box)) problems.push_back(name + " hides " + pathOf(*object));
    }
    const std::vector<gl::UiQuad>& quads = player.interfaceQuads();
    // Labels need a pass of their own because opaqueRect does not see text.
    for (const player::DrawnLabel& label : player.drawnLabels())
        if (label.quadCount > 0 && overlaps(inkedRect(quads, label.firstQuad, label.quadCount), drawn->box))
            problems.push_back(name + " hides label " + pathOf(label.label->gameObject()));
    // Its first quad is the box, the rest its glyphs.
    if (drawn->quadCount < 2) {
        problems.push_back(name + " draws no text");
        return;
    }
    const Rect inked = inkedRect(quads, drawn->firstQuad + 1, drawn->quadCount - 1);
    // The colour is read from the first glyph's quad and used for the whole text.
    const Color text = quads[drawn->firstQuad + 1].color;
    // No covers are passed, so each pixel between the glyphs counts as background.
    const std::optional<double> contrast = leastContrast(text, inked, quads, {}, frame);
    if (contrast && *contrast < kMinimumContrast)
        problems.push_back(name + " has a contrast of " + format("%.2f:1", *contrast) + " against its box");
}

}  // namespace

// The order of the arguments does not matter: the lighter one is divided by the darker. Equal
// colours give 1, black and white 21; the 0.05 also keeps black from dividing by zero.
double contrastRatio(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> interfaceProblems(const player::DesktopPlayer& player, const gl::Image& frame) {
    std::vector<std::string> problems;
    // Holds plain pointers into the scene, so objects must not be destroyed or moved while the
    // checks run.
    const DrawingOrder order;
    // topLeft flips with Screen::height(), so the frame must be as high as the screen for
    // rectangles and pixels to line up.
    const Rect screen{0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)};
    checkButtons(order, screen, problems);
    checkLabels(player, order, screen, frame, problems);
    checkCameraStatus(player, order, screen, frame, problems);
    return problems;
}

}  // namespace brindle::layout_check
