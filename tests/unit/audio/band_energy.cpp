/*
 * Measures how a channel's spectral energy divides at a given frequency. splitEnergy() cuts the
 * samples into overlapping windows, weights and transforms each one with fft(), and adds the
 * squared bin magnitudes to one of two sums. aboveDecibels() then turns the pair into a ratio, so
 * the sums need no scaling by window count or transform length.
 */
#include "band_energy.hpp"

#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

namespace brindle::audio::testing {
namespace {

// Must stay a power of two, because fft() halves the size at each level.
constexpr std::size_t kWindow = 4096;

void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Reorders the input in place by bit-reversed index, as the butterflies below expect. j counts
    // upwards with its bits mirrored, and i < j makes sure each pair is swapped once and not
    // swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of length / 2 into transforms of `length`; w runs
    // through the powers of `step`, the twiddle factors. The result is not normalised.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = a[start + k];
                const std::complex<double> v = a[start + k + length / 2] * w;
                a[start + k] = u + v;
                a[start + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

double BandSplit::aboveDecibels() const {
    // The tiny floor avoids a division by zero or the logarithm of zero. When both sums are zero,
    // the result is 0 dB.
    return 10.0 * std::log10(std::max(above, 1e-300) / std::max(below, 1e-300));
}

BandSplit splitEnergy(const std::vector<float>& samples, int channels, int channel, int sampleRate,
                      double edgeHz) {
    std::vector<double> window(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i) {
        const double t = 2.0 * std::numbers::pi * static_cast<double>(i) / (kWindow - 1);
        window[i] = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
    }
    const auto stride = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / stride;
    BandSplit split;
    std::vector<std::complex<double>> bins(kWindow);
    // Only whole windows count: 10000 frames give starts 0, 2048 and 4096, and frames from 8192 on
    // are left out. Input shorter than one window leaves both sums at zero.
    for (std::size_t start = 0; start + kWindow <= frames; start += kWindow / 2) {
        for (std::size_t i = 0; i < kWindow; ++i) {
            bins[i] = samples[(start + i) * stride + static_cast<std::size_t>(channel)] * window[i];
        }
        fft(bins);
        // Real input mirrors its spectrum, so the lower half of the bins is enough. At 48000 Hz a
        // bin is about 11.72 Hz wide, so an edge of 8000 Hz puts bin 683 (about 8004 Hz) first in
        // `above`.
        for (std::size_t k = 1; k < kWindow / 2; ++k) {
            const double hz = static_cast<double>(k) * sampleRate / kWindow;
            (hz >= edgeHz ? split.above : split.below) += std::norm(bins[k]);
        }
    }
    return split;
}

}  // namespace brindle::audio::testing
