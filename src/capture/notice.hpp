// The notice panel the capture components show after a save: the panel comes up with its text,
// and goes down a number of seconds of scene time later, whatever other notices did meanwhile.
#pragma once

#include <string>

#include "platform/game_object.hpp"
#include "platform/routine.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

Routine showNotice(Ref<GameObject> panel, Ref<ui::Text> label, std::string text, double seconds);

}  // namespace brindle
