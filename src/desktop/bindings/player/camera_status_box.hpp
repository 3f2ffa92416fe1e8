// The camera's status as the desktop player draws it over a scene that shows the camera: one text
// in a box, for as long as the text is set. The text is the tracking backend's (a hint to point
// the camera at a card, or why there is no camera picture), not a scene's.
//
// The box is drawn over everything the scene draws, so nothing can hide it, and it is placed where
// it hides nothing: clear of every panel, button and label on screen (as the caller lists them),
// as near to the upper middle of the screen as it can be and as wide as it can be there (no
// wider than its text); a narrower box takes more lines of its text. Where no place is clear (a panel over
// most of the screen), it stands in the upper middle, over what is there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui.hpp"
#include "platform/math.hpp"

namespace brindle::player {

class CameraStatusBox {
  public:
    // The room kept between the box and what it stands clear of, and the screen's edges, at a
    // scale of 1.
    static constexpr float kPaddingPx = 8.0f;

    // The text as it is read (logical order); empty: nothing to say.
    void set(std::string text, bool rightToLeft = false) {
        text_ = std::move(text);
        rightToLeft_ = rightToLeft;
    }
    const std::string& text() const { return text_; }
    bool rightToLeft() const { return rightToLeft_; }

    // The text as a box at most some width wide draws it, and the size of that box.
    struct Fitted {
        std::string shown;
        Vec2 size;
    };

    // The box to draw on a screen of this size (pixels, top-left origin); none without a text.
    // `scale`: the scene's interface's, which the box's sizes follow. `taken`: what it must stand
    // clear of (pixels, top-left origin). `fit(most)`: the text fitted to a box at most that wide.
    std::optional<Gui::DrawCommand> command(int screenWidth, int screenHeight, float scale,
                                            const std::vector<Rect>& taken,
                                            const std::function<Fitted(float)>& fit) const;

  private:
    std::string text_;
    bool rightToLeft_ = false;
};

}  // namespace brindle::player
