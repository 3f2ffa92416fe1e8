// How much two touches closed in one frame, measured from the engine's per-touch movement: the
// distance between where they were a frame ago less the distance between them now (negative when
// the fingers spread). Components that zoom per frame share it.
#pragma once

#include "platform/input.hpp"

namespace brindle {

inline float pinchClosing(const Touch& first, const Touch& second) {
    const float previous =
        ((first.position - first.deltaPosition) - (second.position - second.deltaPosition)).length();
    const float current = (first.position - second.position).length();
    return previous - current;
}

}  // namespace brindle
