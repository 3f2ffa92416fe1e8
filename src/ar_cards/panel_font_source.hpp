// Where the information panel takes its fonts from: a component on the scene controller's object
// that holds the interface fonts (element 0 the default font, element 1 the font for "turki").
// The language manager of the AR scene is that component; it implements this interface so the
// panel does not depend on the language code.
#pragma once

#include <memory>
#include <vector>

#include "platform/font.hpp"

namespace brindle {

class PanelFontSource {
  public:
    virtual ~PanelFontSource() = default;
    virtual const std::vector<std::shared_ptr<Font>>& panelFonts() const = 0;
};

}  // namespace brindle
