/*
 * Smooths each value towards its predecessor by a share that depends on elapsed time and estimated
 * speed. The state kept between calls is the last output, speed and time, so samples must come in
 * time order. CornerFilter runs one such filter per coordinate.
 */
#include "vision/one_euro_filter.hpp"

#include <algorithm>
#include <cmath>

namespace brindle::vision {
namespace {

// The share of the new sample to take: 2 Hz at 1/30 s gives tau 0.0796 and a share of about 0.295.
double smoothingFactor(double cutoffHz, double dt) {
    const double tau = 1.0 / (2.0 * CV_PI * cutoffHz);
    return 1.0 / (1.0 + tau / dt);
}

}  // namespace

double OneEuroFilter::filter(double value, double timeSeconds) {
    if (!last_ || timeSeconds <= last_->time) {
        // First sample, or time did not advance (a repeated frame): take the value as it is.
        const double derivative = last_ ? last_->derivative : 0.0;
        // The speed is kept, so a repeated frame does not make a moving target look still.
        last_ = State{value, derivative, timeSeconds};
        return value;
    }
    const double dt = timeSeconds - last_->time;
    const double rawDerivative = (value - last_->value) / dt;
    const double a = smoothingFactor(config_.derivativeCutoffHz, dt);
    // The speed is smoothed first, so that jitter alone does not raise the cut-off much.
    const double derivative = last_->derivative + a * (rawDerivative - last_->derivative);
    // With the default settings, 10 pixels per second raise the cut-off from 2 to 12 Hz.
    const double cutoff = config_.minCutoffHz + config_.speedCoefficient * std::abs(derivative);
    double smoothed = last_->value + smoothingFactor(cutoff, dt) * (value - last_->value);
    // With a maxLag of 2, an input of 100 and a smoothed 95 give 98, which is also what the next
    // call starts from.
    if (config_.maxLag > 0.0) smoothed = std::clamp(smoothed, value - config_.maxLag, value + config_.maxLag);
    last_ = State{smoothed, derivative, timeSeconds};
    return smoothed;
}

CornerFilter::CornerFilter(const OneEuroConfig& config)
    : filters_{OneEuroFilter(config), OneEuroFilter(config), OneEuroFilter(config), OneEuroFilter(config),
               OneEuroFilter(config), OneEuroFilter(config), OneEuroFilter(config), OneEuroFilter(config)} {}

Corners CornerFilter::filter(const Corners& corners, double timeSeconds) {
    Corners out;
    for (std::size_t i = 0; i < 4; ++i) {
        out[i].x = static_cast<float>(filters_[2 * i].filter(corners[i].x, timeSeconds));
        out[i].y = static_cast<float>(filters_[2 * i + 1].filter(corners[i].y, timeSeconds));
    }
    return out;
}

void CornerFilter::reset() {
    for (OneEuroFilter& f : filters_) f.reset();
}

}  // namespace brindle::vision
