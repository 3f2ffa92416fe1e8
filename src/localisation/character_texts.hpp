// The character names and descriptions of a description file, put into the AR scene controller:
// list j of the file belongs to character j; its first value is the name as shown (without "<b>",
// "</b>" and line feeds; shaped for right-to-left display in "arabic", "persian" and "hebrew"),
// its second the description, unchanged. Lists past the character count are ignored; a
// character without a list, or whose list has fewer than two entries, keeps its texts (logged).
#pragma once

#include <string>

#include "ar_cards/main_control.hpp"
#include "localisation/quillang_data.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

// The name as shown: the rich-text bold markers and the line feeds removed.
std::string displayName(std::string name);

// `rightToLeft`: shape the names. `panelName`, when set, is the name label of one character's
// panel and `panelIndex` that character (-1: none); it gets that character's name.
void applyDescriptions(MainControl& controller, const QuillangDataJSON& file, bool rightToLeft,
                       ui::Text* panelName = nullptr, int panelIndex = -1);

// The character index the object three levels above `label` is named with, or -1.
int panelCharacterIndex(const ui::Text& label);

}  // namespace brindle
