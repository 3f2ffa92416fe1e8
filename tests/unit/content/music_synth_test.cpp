/*
 * Judges synthesised sound by measuring its samples, with no reference recordings. Scores go in as
 * a melody and a bass string with a tempo, and come back as a clip or as an error whose text is
 * checked. The tunes are measured for looping, length and loudness, and the click for length, peak
 * and a silent end.
 */
#include "content_gen/music_synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content_gen/scene_sound_files.hpp"

namespace brindle::content {
namespace {

// Steps are separated by spaces and counted from 0. A '-' holds the note before it, so it fails at
// the very start and also after a '.', as in "C5 . - -", where step 2 has nothing to hold. The two
// parts must have the same number of steps.
TEST(MusicSynth, RefusesAScoreItCannotPlay) {
    struct Case {
        const char* melody;
        const char* bass;
        const char* reason;
    };
    for (const auto& [melody, bass, reason] : {
             Case{"C5 - H4 -", "C3 - - -", "'H4' is not a note"},
             Case{"- C5 - -", "C3 - - -", "'-' at step 0 holds no note"},
             Case{"C5 . - -", "C3 - - -", "'-' at step 2 holds no note"},
             Case{"C5 - - - D5", "C3 - - -", "the melody has 5 steps, the bass 4"},
             Case{"C5 - - -", "C33 - - -", "'C33' is not a note"},
         }) {
        const Result<PcmClip> clip = synthesiseTune({"test", 90, melody, bass});
        ASSERT_FALSE(clip.ok()) << melody << " / " << bass;
        EXPECT_NE(clip.error().message.find(reason), std::string::npos) << clip.error().message;
    }
}

TEST(MusicSynth, ATuneLoopedSoundsAsItsScorePlayedTwice) {
    // At 90 beats a minute an eighth note is a whole number of frames, so the two line up exactly.
    // The last notes ring past the end of the score: in the loop their tails are at its start.
    const Tune once{"once", 90, "C5 - - E5 - - G5 -", "C3 - - - - - - -"};
    // The space between the copies keeps the last step of one and the first of the next apart.
    const Tune twice{"twice", 90, once.melody + " " + once.melody, once.bass + " " + once.bass};
    const Result<PcmClip> loop = synthesiseTune(once), played = synthesiseTune(twice);
    ASSERT_TRUE(loop.ok() && played.ok());
    const std::vector<std::int16_t>& a = loop.value().samples;
    const std::vector<std::int16_t>& b = played.value().samples;
    ASSERT_EQ(b.size(), 2 * a.size());
    int worst = 0;
    // The second pass is the one compared, because it starts with the tails of the first pass
    // still ringing. The size check above keeps the index in range, and the subtraction is done in
    // int, so it can't overflow 16 bits.
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[a.size() + i]));
    EXPECT_LE(worst, 2) << "the second time through differs from the loop";
}

TEST(MusicSynth, EverySceneTuneLastsItsScoreAtTheRatedLevel) {
    ASSERT_EQ(sceneTunes().size(), 3u);
    for (const Tune& tune : sceneTunes()) {
        const Result<PcmClip> clip = synthesiseTune(tune);
        ASSERT_TRUE(clip.ok()) << clip.error().message;
        const PcmClip& pcm = clip.value();
        EXPECT_EQ(pcm.sampleRate, kSoundRate);
        EXPECT_EQ(pcm.channels, 1);
        // Eight bars of eight eighth notes.
        EXPECT_NEAR(pcm.seconds(), 64 * 30.0 / tune.beatsPerMinute, 1.0 / kSoundRate) << tune.name;
        // The rms value is a fraction of full scale, so 0.1 would be -20 dB; the limits it is held
        // against are in decibels too.
        const double rmsDb = 20.0 * std::log10(pcm.rms());
        EXPECT_GT(rmsDb, kMusicLevels.minRms) << tune.name;
        EXPECT_LT(rmsDb, kMusicLevels.maxRms) << tune.name;
    }
}

TEST(MusicSynth, TheClickIsShortAndEndsInSilence) {
    const PcmClip click = synthesiseClick();
    EXPECT_LT(click.seconds(), 0.1);
    EXPECT_EQ(click.samples.back(), 0);
    // The largest swing may be a negative sample, so samples are compared by size without sign.
    // Taking them as int keeps the absolute value of -32768 in range.
    const int peak = std::abs(*std::max_element(click.samples.begin(), click.samples.end(),
                                                [](int a, int b) { return std::abs(a) < std::abs(b); }));
    // Within half a decibel of -11 means a peak between about 8720 and 9780.
    EXPECT_NEAR(20.0 * std::log10(peak / 32767.0), -11.0, 0.5);
}

}  // namespace
}  // namespace brindle::content
