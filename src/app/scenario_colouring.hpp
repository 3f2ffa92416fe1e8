// The colouring check of scenario scripts: {"checkColouring": {"model": path, "page": i,
// "within": d}} draws one frame and stops the run unless the model on screen matches the coloured
// page of character i in the content index. The points come from the model itself: vertices of its upper
// face whose texture coordinates fall in a flat area of the coloured page that differs from the
// printed page, spread over the page ("points", 12 by default). Each is projected with the main
// camera, its screen colour (3 x 3 pixels) read back, brought to the brightness of the page's
// colour there (the desk's light falls unevenly) and compared channel by channel with it; the
// largest difference must be at most d.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/scenario_context.hpp"

namespace brindle {

bool checkColouring(ScenarioContext& context, const nlohmann::json& value, std::string& error);

}  // namespace brindle
