// ShowcaseModule: the showcase target's carousel. It creates the current object from its template
// under `ParentObject` (replacing the one before, whose removal takes effect at the frame's end),
// shows the object's title and link-button pictures and, where the object has one, the tap hint;
// NextObject and PrevObject step through the templates and wrap at both ends; OpenLink opens the
// address on the current template's objectLink (through the parental gate).
//
// Touch and keys work on `objEdit`, which keeps its rotation and scale across objects. A pinch
// (exactly two touches, whatever their phases) takes (previous - current finger distance) / W x 5
// from each scale axis, W the screen width (spreading by the whole width adds 5), and keeps the x
// scale within `minsize` to `maxsize` by setting all three axes to the bound it passed. A
// one-finger drag, anywhere on the screen, turns by half a degree per pixel of horizontal movement
// about the chosen `axis`, negative to the right. Held "r" and "t" turn about z by -5 and 5 degrees a
// frame. A cancelled touch leaves the drag under way, so the next touch's first movement turns by
// its distance from where the cancelled one was last.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/enum_names.hpp"
#include "platform/game_object.hpp"
#include "platform/sprite.hpp"
#include "platform/ui_image.hpp"

namespace brindle {

class MainControl;

class ShowcaseModule : public Component {
  public:
    enum class Axis { x = 0, y = 1, z = 2 };

    static constexpr float kPinchWidths = 5.0f;
    static constexpr float kDegreesPerPixel = 0.5f;
    static constexpr float kKeyDegrees = 5.0f;

    std::vector<Ref<GameObject>> ObjectCreate;
    std::vector<bool> istapavailables;
    std::vector<std::shared_ptr<Sprite>> buttonImage;
    std::vector<std::shared_ptr<Sprite>> titleImage;
    Ref<Transform> ParentObject;
    Ref<Transform> objEdit;
    Axis axis = Axis::y;
    float minsize = 0.5f, maxsize = 2.0f;
    Ref<GameObject> UITap;
    Ref<ui::Image> btnLink;
    Ref<ui::Image> titleHeader;

    void NextObject();
    void PrevObject();
    void OpenLink();
    void CheckAvailableTap(int id);
    void CreateObject();

    int32_t currentIndex() const { return posObject; }

    static void describe(ClassBuilder<ShowcaseModule>& c);

  protected:
    void start() override;
    void update() override;

  private:
    void playClick() const;
    bool carouselReady() const;
    void pinch();
    void drag();

    Ref<MainControl> MC;
    int32_t posObject = 0;
    bool singleTouch = false;
    float TouchBegin = 0;
    float jarakMove = 0;
};

template <>
struct EnumNames<ShowcaseModule::Axis> {
    using A = ShowcaseModule::Axis;
    static constexpr std::pair<A, const char*> values[] = {{A::x, "x"}, {A::y, "y"}, {A::z, "z"}};
};

}  // namespace brindle
