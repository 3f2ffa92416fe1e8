// Fixed virtual-desk sequences that the benchmarks, the tests and `brindle-vision replay` share.
// Each one exercises one situation the tracker must handle; all are deterministic.
#pragma once

#include <string>
#include <vector>

#include "vision/virtual_desk.hpp"

namespace brindle::vision::testing {

enum class Scenario {
    SlowPan,              // one card, the phone drifting slowly over it
    FourCardsOccluded,    // four cards, a hand sweeping across them
    SixCards,             // six cards in view at once
    CardMovingAway,       // one card, the phone rising until the card spans 10 % of the frame width
    SmallCardEnters,      // one card sliding into view at 10 % of the frame width
    PageBeforeColouring,  // a line-art page as printed
    PageAfterColouring,   // the same page coloured in (the database holds the printed line art)
    FastMotion,           // one card, quick shakes with motion blur
    EmptyDesk,            // two minutes of desk and hands without any target
};

struct NamedScenario {
    Scenario scenario;
    std::string name;
};

const std::vector<NamedScenario>& allScenarios();
// Parses a scenario name as listed by `allScenarios()`.
bool scenarioFromName(const std::string& name, Scenario& scenario);

// The desk of a scenario. `frameCount` 0 keeps the scenario's own length.
VirtualDeskConfig makeScenario(Scenario scenario, cv::Size frameSize = {640, 480}, int frameCount = 0);

}  // namespace brindle::vision::testing
