// Brindle's sound: decoding clips, mixing voices, playing them, and handing the mix to the
// screen recorder. It knows nothing of scenes or components; the engine's audio source and
// listener components are thin bindings over a `Mixer` and its `VoiceHandle`s.
//
// In order of use:
//   1. `loadClip(bytes, name)` decodes Ogg Vorbis or WAV from memory (defensively: downloaded
//      bundles are untrusted) and converts it to 48 kHz stereo. Failures come back as text.
//      `probeClip` checks a file and tells its length without decoding it, for loaders that
//      decode a clip when it is first played.
//   2. A `Mixer` owns up to `MixerConfig::maxVoices` voices. Main thread: create a voice, give it
//      a clip, play/stop/pause/resume/mute/loop/volume it, query is-playing and position.
//   3. An `AudioOutput` drives the mixer: an SDL2 device pulls `render` on its own thread, or,
//      clock-driven (headless, tests, no device), `advance(dt)` renders in step with engine time.
//   4. `mixer.tap()` keeps a ring of the mixed output for the recorder: interleaved float stereo
//      at 48 kHz, each read stamped with the mixer time of its first frame.
// `encodeWav` writes audio back out, for fixtures and for listening to what the mixer produced.
//
// Not here: 3D attenuation, effects, streaming long files from disk (clips are decoded whole,
// within `DecodeLimits`).
#pragma once

#include "audio_format.hpp"
#include "audio_output.hpp"
#include "audio_tap.hpp"
#include "clip_loader.hpp"
#include "mixer.hpp"
#include "wav_writer.hpp"
