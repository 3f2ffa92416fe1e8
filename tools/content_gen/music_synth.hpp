// The scenes' background music and click sound, synthesised here rather than recorded: a short
// loop of a gentle tune for each scene with music (a mallet melody over a soft bass, in a
// pentatonic key so no two notes clash) and a soft wooden click for the buttons.
//
// A tune is written as two voices of one token an eighth note: a note name ("C5", "Bb2", "F#4")
// starts a note, "-" holds it, "." is a rest and "|" marks a bar (ignored). The loop is exactly
// the tune's length; the tails of the last notes ring on into the start of the loop, so it
// repeats without a seam. Everything is computed from the score alone: the same samples on every
// run and machine. Clips are 22.05 kHz mono, like the voices, and levelled to a set RMS level.
#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "content_gen/wav_file.hpp"

namespace brindle::content {

inline constexpr int kSoundRate = 22050;

struct Tune {
    std::string name;  // file-safe, names the clip
    double beatsPerMinute = 90;
    std::string melody;
    std::string bass;
};

// The three scene tunes: "menu" (the scene chooser), "brindle" (the AR scene), "colorme".
const std::vector<Tune>& sceneTunes();

// Fails on a malformed score (an unknown token, voices of different lengths).
Result<PcmClip> synthesiseTune(const Tune& tune);
PcmClip synthesiseClick();

}  // namespace brindle::content
