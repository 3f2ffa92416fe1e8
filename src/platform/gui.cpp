/*
 * Runs immediate-mode controls against one event per pass. beginPass() stores the event, the
 * control calls react to it, and endPass() publishes the drawing or ends the press. hotControl_
 * carries the pressed button's id from the MouseDown pass to the MouseUp pass, so a control must
 * get the same id in both.
 */
#include "platform/gui.hpp"

#include "platform/engine.hpp"

namespace brindle {

void Gui::beginPass(Event event) {
    event_ = std::move(event);
    owner_ = 0;
    controlIndex_ = 0;
    if (event_.type == EventType::Repaint) building_.clear();
}

void Gui::endPass() {
    // Replaced as a whole at the end, so drawList() keeps the previous complete list while a
    // repaint is being recorded.
    if (event_.type == EventType::Repaint) drawList_ = std::move(building_);
    // Cleared after the controls have run, because each button in the pass compares its id with
    // it.
    if (event_.type == EventType::MouseUp) hotControl_ = 0;
}

bool Gui::doButton(Rect rect, std::string_view label) {
    // Controls are identified by their owner and their order of calls within the owner's pass.
    uint64_t id = owner_ * 4096 + (++controlIndex_);
    bool inside = rect.contains(event_.mousePosition);
    switch (event_.type) {
        case EventType::MouseDown:
            // Where buttons overlap, the one called last takes the press.
            if (inside) hotControl_ = id;
            return false;
        case EventType::MouseUp:
            return hotControl_ == id && inside;
        case EventType::Repaint:
            building_.push_back({DrawCommand::Kind::Button, rect, std::string(label), hotControl_ == id});
            return false;
        default:
            return false;
    }
}

void Gui::doLabel(Rect rect, std::string_view text, DrawCommand::Kind kind) {
    // Labels and boxes use up an index too, so they count in the ids of the buttons after them.
    ++controlIndex_;
    if (event_.type == EventType::Repaint) building_.push_back({kind, rect, std::string(text), false});
}

bool Gui::button(Rect rect, std::string_view label) {
    return Engine::current().gui().doButton(rect, label);
}
void Gui::label(Rect rect, std::string_view text) {
    Engine::current().gui().doLabel(rect, text, DrawCommand::Kind::Label);
}
void Gui::box(Rect rect, std::string_view text) {
    Engine::current().gui().doLabel(rect, text, DrawCommand::Kind::Box);
}
const Gui::Event& Gui::currentEvent() {
    return Engine::current().gui().event_;
}

}  // namespace brindle
