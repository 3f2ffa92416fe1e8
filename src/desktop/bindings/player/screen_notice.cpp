#include "desktop/bindings/player/screen_notice.hpp"

#include <algorithm>

namespace brindle::player {

void ScreenNotice::advance(double seconds, bool touched) {
    if (!visible()) return;
    remaining_ = touched ? 0 : remaining_ - seconds;
}

std::optional<Gui::DrawCommand> ScreenNotice::command(int screenWidth, int screenHeight, float scale) const {
    if (!visible()) return std::nullopt;
    // Most of the width on a small screen, at most 640 px (at a scale of 1) on a large one; above
    // the bottom edge, where the scenes keep no buttons.
    const float width = std::min(640.0f * scale, 0.9f * static_cast<float>(screenWidth));
    const float height = 96.0f * scale;
    const Rect rect{(static_cast<float>(screenWidth) - width) / 2,
                    std::max(0.0f, static_cast<float>(screenHeight) - height - 24.0f * scale), width, height};
    return Gui::DrawCommand{.kind = Gui::DrawCommand::Kind::Box, .rect = rect, .text = text_};
}

}  // namespace brindle::player
