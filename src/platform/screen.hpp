// The screen (window or headless surface): size in pixels, orientation, dots per inch.
#pragma once

namespace brindle {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
  public:
    static int width();
    static int height();
    static ScreenOrientation orientation();
    static float dpi();

    struct State {
        int width = 1280;
        int height = 720;
        ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
        float dpi = 96;
    };
};

}  // namespace brindle
