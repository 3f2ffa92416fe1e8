// The scenes' sound files in StreamingAssets/sounds/: music_<tune>.ogg for each scene tune and
// click.ogg, made from music_synth, encoded as Ogg Vorbis, and rated for level when read back:
// each file decoded as the player decodes it must have its peak and RMS level inside the bounds
// set for its kind, and the tune loops their planned length. The scene files name these paths.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace brindle::content {

inline constexpr const char* kClickSoundFile = "sounds/click.ogg";
std::string musicFile(const std::string& tune);  // "sounds/music_<tune>.ogg"

// Levels in dB of full scale: background music well under the voices (about -23 dB RMS) and
// never loud; a click short and soft but clear over the music.
struct LevelBounds {
    double minPeak, maxPeak, minRms, maxRms;
};
inline constexpr LevelBounds kMusicLevels{-24.0, -10.0, -34.0, -28.0};
inline constexpr LevelBounds kClickLevels{-16.0, -8.0, -32.0, -18.0};

Status<> writeSceneSounds(const std::filesystem::path& streamingAssets);
Status<> checkSceneSounds(const std::filesystem::path& streamingAssets);

}  // namespace brindle::content
