/*
 * Turns written scores into looping PCM clips and makes the button click with the same tone
 * generator. parseVoice reads a voice into notes counted in steps, synthesiseTune turns steps into
 * seconds, and addNote mixes each note into one shared buffer. Levels are set only after the
 * mixing, when toPcm applies a single gain to the whole buffer, so the amplitudes given to addNote
 * matter only relative to each other.
 */
#include "content_gen/music_synth.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>

namespace brindle::content {
namespace {

// Levels, as RMS of the whole clip: the music sits well under the voices (about -23 dB).
constexpr double kTuneRms = 0.028;   // about -31 dB
// A peak level, unlike the tune's: the loudest sample of the click is scaled to this value.
constexpr double kClickPeak = 0.28;  // about -11 dB

// Times are in eighth-note steps from the start of the tune; steps includes the one the note
// starts on.
struct Note {
    int startStep = 0;
    int steps = 0;
    double hz = 0;
};

// "C5" → 523.25 Hz; 0 for anything that is not a note name.
double noteFrequency(const std::string& token) {
    // Semitones above C in the same octave, indexed by letter from A, which is why A and B come
    // first with 9 and 11.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return 0;
    int semitone = kSemitones[token[0] - 'A'];
    std::size_t at = 1;
    // The index moves on only past an accidental, so for "Bb2" it ends at 2 and for "C5" it stays
    // at 1.
    if (token[at] == '#' || token[at] == 'b') semitone += token[at++] == '#' ? 1 : -1;
    // Exactly one digit must remain: "C#" and "C10" are both refused. The length is compared
    // first, so the digit test never reads past the token.
    if (at + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[at]))) return 0;
    const int octave = token[at] - '0';
    // MIDI numbering, where A4 is 69. "C5" gives 12 * 6 + 0 = 72, three semitones above A4, so 440
    // * 2^(3/12) = 523.25 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Sets steps to the number of tokens other than bars, rests included: "E5 - . |" gives one note of
// 2 steps and a count of 3. On an error the count covers only the tokens before the bad one.
Result<std::vector<Note>> parseVoice(const std::string& score, const std::string& where, int& steps) {
    std::vector<Note> notes;
    std::istringstream in(score);
    std::string token;
    steps = 0;
    bool holding = false;
    while (in >> token) {
        if (token == "|") continue;
        if (token == "-") {
            // False at the start and after a rest, so once this test passes there is a last note
            // to lengthen.
            if (!holding) return Error{where + ": '-' at step " + std::to_string(steps) + " holds no note"};
            ++notes.back().steps;
        } else if (token == ".") {
            holding = false;
        } else {
            const double hz = noteFrequency(token);
            if (hz == 0) return Error{where + ": '" + token + "' is not a note, '-', '.' or '|'"};
            notes.push_back({steps, 1, hz});
            holding = true;
        }
        ++steps;
    }
    return notes;
}

// Adds one note into the loop, wrapping past its end. `partials` are (harmonic, amplitude).
void addNote(std::vector<double>& loop, double startSeconds, double heldSeconds, double hz, double attack,
             double decay, double release, std::initializer_list<std::pair<int, double>> partials) {
    // The release comes on top of the held time, so a note overlaps whatever follows it.
    const double length = heldSeconds + release;
    const auto frames = static_cast<std::size_t>(length * kSoundRate);
    const auto start = static_cast<std::size_t>(std::lround(startSeconds * kSoundRate));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        // A linear rise from silence times an exponential fade that runs from the start of the
        // note; attack and decay must both be above zero.
        double envelope = std::min(1.0, t / attack) * std::exp(-t / decay);
        // A raised-cosine release after the note's length: no click where it ends.
        if (t > heldSeconds) envelope *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - heldSeconds) / release);
        double value = 0;
        for (const auto& [harmonic, amplitude] : partials) {
            value += amplitude * std::sin(2.0 * std::numbers::pi * hz * harmonic * t);
        }
        // Samples are added, not stored, so overlapping notes mix. The loop must not be empty, as
        // its size is the divisor here.
        loop[(start + i) % loop.size()] += envelope * value;
    }
}

PcmClip toPcm(const std::vector<double>& samples, double gain) {
    PcmClip clip;
    clip.sampleRate = kSoundRate;
    clip.channels = 1;
    clip.samples.reserve(samples.size());
    for (double s : samples) {
        // Clamped before the conversion because a sample past full scale would not fit in 16 bits.
        const double scaled = std::clamp(s * gain, -1.0, 1.0) * 32767.0;
        clip.samples.push_back(static_cast<std::int16_t>(std::lround(scaled)));
    }
    return clip;
}

}  // namespace

const std::vector<Tune>& sceneTunes() {
    static const std::vector<Tune> tunes = {
        {"menu", 96,
         "E5 - G5 - A5 - G5 E5 | D5 - E5 - G5 - - - | E5 - G5 - A5 - C6 A5 | G5 - - - - - . . | "
         "A5 - G5 - E5 - D5 C5 | D5 - E5 - G5 - - - | E5 - D5 - C5 - D5 E5 | C5 - - - - - . .",
         "C3 - - - G3 - - - | G2 - - - D3 - - - | A2 - - - E3 - - - | C3 - - - G3 - - - | "
         "F2 - - - C3 - - - | G2 - - - D3 - - - | A2 - - - G2 - - - | C3 - - - - - - -"},
        {"brindle", 84,
         "G4 - B4 - D5 - B4 - | E5 - D5 - B4 - - - | A4 - B4 - D5 - E5 - | D5 - - - - - . . | "
         "G5 - E5 - D5 - B4 - | A4 - B4 - D5 - - - | E5 - D5 - B4 - A4 - | G4 - - - - - . .",
         "G2 - - - D3 - - - | C3 - - - G2 - - - | D3 - - - A2 - - - | G2 - - - D3 - - - | "
         "C3 - - - G2 - - - | A2 - - - D3 - - - | C3 - - - D3 - - - | G2 - - - - - - -"},
        {"colorme", 108,
         "F5 A5 C6 A5 G5 - F5 - | D5 F5 G5 - A5 - - - | C6 A5 G5 F5 D5 - F5 - | G5 - - - - - . . | "
         "A5 C6 D6 C6 A5 - G5 - | F5 G5 A5 - C6 - - - | D6 C6 A5 G5 F5 - G5 - | F5 - - - - - . .",
         "F2 - - - C3 - - - | Bb2 - - - F2 - - - | D3 - - - A2 - - - | C3 - - - G2 - - - | "
         "F2 - - - C3 - - - | Bb2 - - - F2 - - - | D3 - - - C3 - - - | F2 - - - - - - -"},
    };
    return tunes;
}

Result<PcmClip> synthesiseTune(const Tune& tune) {
    int melodySteps = 0, bassSteps = 0;
    auto melody = parseVoice(tune.melody, tune.name + " melody", melodySteps);
    if (!melody.ok()) return melody.error();
    auto bass = parseVoice(tune.bass, tune.name + " bass", bassSteps);
    if (!bass.ok()) return bass.error();
    // Both voices share one buffer and must repeat together. A tune with no steps is refused too,
    // since it would leave addNote an empty loop.
    if (melodySteps != bassSteps || melodySteps == 0) {
        return Error{tune.name + ": the melody has " + std::to_string(melodySteps) + " steps, the bass " +
                     std::to_string(bassSteps)};
    }
    // A beat is a quarter note, so an eighth lasts half of 60 / bpm. At 96 beats a minute that is
    // 0.3125 s, and the 64 steps of "menu" make a loop of 20 s.
    const double stepSeconds = 30.0 / tune.beatsPerMinute;  // an eighth note
    std::vector<double> loop(static_cast<std::size_t>(std::lround(melodySteps * stepSeconds * kSoundRate)));
    // A mallet: quick attack, ringing decay, a little of the octave and the twelfth.
    for (const Note& n : melody.value()) {
        addNote(loop, n.startStep * stepSeconds, n.steps * stepSeconds, n.hz, 0.006, 0.5, 0.25,
                {{1, 1.0}, {2, 0.22}, {3, 0.06}});
    }
    // A round bass under it, softer and slower to fade.
    for (const Note& n : bass.value()) {
        addNote(loop, n.startStep * stepSeconds, n.steps * stepSeconds, n.hz, 0.03, 1.2, 0.2,
                {{1, 0.55}, {2, 0.12}});
    }
    double sum = 0;
    for (double s : loop) sum += s * s;
    const double rms = std::sqrt(sum / static_cast<double>(loop.size()));
    // A mix with an RMS of 0.14 gets a gain of 0.2. A tune of rests alone has an RMS of 0 and
    // stays silent instead of dividing by it.
    return toPcm(loop, rms > 0 ? kTuneRms / rms : 0.0);
}

PcmClip synthesiseClick() {
    // A soft wooden tap: a low knock and two brief upper partials, all gone within 80 ms.
    std::vector<double> click(static_cast<std::size_t>(0.08 * kSoundRate));
    // Held time plus release is 0.08 s, the whole buffer. A longer knock would wrap round and
    // sound over its own start.
    addNote(click, 0, 0.05, 620, 0.0015, 0.018, 0.03, {{1, 1.0}});
    addNote(click, 0, 0.03, 1850, 0.001, 0.008, 0.02, {{1, 0.5}});
    addNote(click, 0, 0.02, 3100, 0.001, 0.005, 0.015, {{1, 0.2}});
    double peak = 0;
    for (double s : click) peak = std::max(peak, std::abs(s));
    return toPcm(click, peak > 0 ? kClickPeak / peak : 0.0);
}

}  // namespace brindle::content
