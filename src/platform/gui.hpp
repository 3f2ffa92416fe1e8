// The immediate-mode interface pass.
//
// Each frame the engine runs a layout pass, then one pass per input event of the frame (a press
// or release of the first touch, a key), then a repaint pass; each pass calls onGUI() of every
// active component. Controls are called the same way in every pass:
//
//   void onGUI() override {
//       if (Gui::button({10, 10, 200, 60}, "Play")) play();
//   }
//
// A button returns true in the pass that handles the release of a press that began on it.
// Rectangles are in pixels from the top-left corner of the screen. The repaint pass records
// what to draw (drawList) for the renderer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace brindle {

class Gui {
  public:
    enum class EventType { Layout, MouseDown, MouseUp, KeyDown, Repaint };
    struct Event {
        EventType type = EventType::Layout;
        Vec2 mousePosition;  // top-left origin
        std::string key;
    };
    struct DrawCommand {
        enum class Kind { Button, Label, Box };
        Kind kind = Kind::Button;
        Rect rect;
        std::string text;
        bool hot = false;
    };

    static bool button(Rect rect, std::string_view label);
    static void label(Rect rect, std::string_view text);
    static void box(Rect rect, std::string_view text);
    static const Event& currentEvent();

    // Engine side.
    void beginPass(Event event);
    void setOwner(uint64_t owner) {
        owner_ = owner;
        controlIndex_ = 0;
    }
    void endPass();
    const std::vector<DrawCommand>& drawList() const { return drawList_; }

    bool doButton(Rect rect, std::string_view label);
    void doLabel(Rect rect, std::string_view text, DrawCommand::Kind kind);

  private:
    Event event_;
    uint64_t owner_ = 0;
    uint32_t controlIndex_ = 0;
    uint64_t hotControl_ = 0;
    std::vector<DrawCommand> drawList_;
    std::vector<DrawCommand> building_;
};

}  // namespace brindle
