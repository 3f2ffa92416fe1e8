// The generated scenes' sounds: the background music and click clips the content build makes
// (StreamingAssets/sounds/), put on the audio sources the scenes' components name. The music
// sources loop and play on awake; the click sources wait for the buttons.
#pragma once

#include "scene_json.hpp"

namespace brindle::scene_gen {

// "Brindle": a root object "Music" with the scene's tune, MainControl's `bgmAudioSource`, and the
// click on MainControl's own source (its `clicks`).
void addBrindleSounds(Json& objects);
// "ColorMe": the tune on menuControl's own source (the music ColoringMenu switches) and the click
// on "menuControl/Click" (its `cliks`).
void addColorMeSounds(Json& objects);

}  // namespace brindle::scene_gen
