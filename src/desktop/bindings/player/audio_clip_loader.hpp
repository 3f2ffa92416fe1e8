// The AudioClip loader for scene files and bundles: Ogg Vorbis or WAV bytes (recognised by their
// first bytes, whatever the extension) decoded by brindle_audio into the mixer's 48 kHz stereo.
// The clip is named after the file without its folder and extension ("vo/astronaut.ogg" ->
// "astronaut") and has its length at once; its samples are decoded when they are first read (the
// first play), from the file's bytes the clip keeps until then. A file whose headers do not check
// out is an error naming the path and the reason; the loader never throws.
#pragma once

namespace brindle {
class AssetDatabase;
}

namespace brindle::player {

void registerAudioClipLoader(AssetDatabase& database);

}  // namespace brindle::player
