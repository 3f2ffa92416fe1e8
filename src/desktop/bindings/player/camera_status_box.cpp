#include "desktop/bindings/player/camera_status_box.hpp"

#include <algorithm>

namespace brindle::player {

std::optional<Gui::DrawCommand> CameraStatusBox::command(int screenWidth, int screenHeight) const {
    if (text_.empty()) return std::nullopt;
    // Wide enough for two lines of a message with what to do; on a small screen most of its width.
    const float width = std::min(720.0f, 0.9f * static_cast<float>(screenWidth));
    const float height = 72.0f;
    const float top = std::max(0.0f, 0.25f * static_cast<float>(screenHeight) - 0.5f * height);
    return Gui::DrawCommand{.kind = Gui::DrawCommand::Kind::Box,
                            .rect = {(static_cast<float>(screenWidth) - width) / 2, top, width, height},
                            .text = text_};
}

}  // namespace brindle::player
