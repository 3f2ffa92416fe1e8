// The camera's status as the desktop player draws it over a scene that shows the camera: one text
// in a box across the upper middle of the screen (clear of the buttons along the edges and of the
// notice near the bottom), for as long as the text is set. The text is the tracking backend's
// (a hint to point the camera at a card, or why there is no camera picture), not a scene's.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/gui.hpp"

namespace brindle::player {

class CameraStatusBox {
  public:
    // Empty: nothing to say.
    void set(std::string text) { text_ = std::move(text); }
    const std::string& text() const { return text_; }
    // The box to draw on a screen of this size (pixels, top-left origin); none without a text.
    std::optional<Gui::DrawCommand> command(int screenWidth, int screenHeight) const;

  private:
    std::string text_;
};

}  // namespace brindle::player
