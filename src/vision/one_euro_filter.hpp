// The One-Euro filter (Casiez, Roussel and Vogel, 2012): a low-pass filter whose cut-off rises with
// the signal's speed, so a still target stops shaking while a moving one is followed without lag.
#pragma once

#include <array>
#include <optional>

#include "vision/camera_model.hpp"

namespace brindle::vision {

struct OneEuroConfig {
    double minCutoffHz = 2.0;
    double speedCoefficient = 1.0;  // "beta": added cut-off per pixel/second of speed
    double derivativeCutoffHz = 3.0;
    // The output never trails the input by more than this (0: no limit). A motion that starts
    // abruptly (a pan from rest) raises the cut-off only as fast as the derivative's own filter
    // lets it, and for that frame or two the smoothing would lag far behind a precise measurement.
    double maxLag = 0.0;
};

class OneEuroFilter {
  public:
    explicit OneEuroFilter(const OneEuroConfig& config = {}) : config_(config) {}

    double filter(double value, double timeSeconds);
    void reset() { last_.reset(); }

  private:
    struct State {
        double value;
        double derivative;
        double time;
    };
    OneEuroConfig config_;
    std::optional<State> last_;
};

// Eight One-Euro filters, one per corner coordinate.
class CornerFilter {
  public:
    explicit CornerFilter(const OneEuroConfig& config = {});

    Corners filter(const Corners& corners, double timeSeconds);
    void reset();

  private:
    std::array<OneEuroFilter, 8> filters_;
};

}  // namespace brindle::vision
