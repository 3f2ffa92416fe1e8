// A short notice the desktop player draws over the scene: one text in a box near the bottom of
// the screen, for a few seconds of real time or until the first touch that begins after it shows.
// It is the player's own (not a scene's), so a scene change does not take it away.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/gui.hpp"

namespace brindle::player {

class ScreenNotice {
  public:
    // `text` in logical order.
    void show(std::string text, double seconds, bool rightToLeft = false) {
        text_ = std::move(text);
        remaining_ = seconds;
        rightToLeft_ = rightToLeft;
    }
    // One frame: `seconds` of real time went by; `touched` when a touch began in it.
    void advance(double seconds, bool touched);
    bool visible() const { return remaining_ > 0 && !text_.empty(); }
    const std::string& text() const { return text_; }
    bool rightToLeft() const { return rightToLeft_; }
    // The box to draw on a screen of this size (pixels, top-left origin), its sizes at `scale`
    // (the scene's interface's); none when hidden.
    std::optional<Gui::DrawCommand> command(int screenWidth, int screenHeight, float scale) const;

  private:
    std::string text_;
    double remaining_ = 0;
    bool rightToLeft_ = false;
};

}  // namespace brindle::player
