// Components that only carry audio clips, set in scenes and in content bundles:
//
//   AudioClipData  `VOData`: one record per character index with the spoken name (`Title`) and
//                  the description narration (`Desc`); the object of a language pack
//                  ("<language>_vo") carries one.
//   Clips          `Clip`: one clip; the object of a story bundle carries one.
//   listSound      `listOfSound`: clips of a scene.
//   thisClip       `cl`: clips, and `AC`: the audio source that plays them.
//
// In files a VOData record is an object {"Name": "...", "Title": clip, "Desc": clip}; a clip is
// an asset reference (a path or null).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio_clip.hpp"
#include "platform/audio_source.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

struct VOData {
    std::string Name;
    std::shared_ptr<AudioClip> Title;
    std::shared_ptr<AudioClip> Desc;
};

class AudioClipData : public Component {
  public:
    // Qualified: the member takes the record's name, as the language packs name it.
    std::vector<brindle::VOData> VOData;
    static void describe(ClassBuilder<AudioClipData>& c);
};

class Clips : public Component {
  public:
    std::shared_ptr<AudioClip> Clip;
    static void describe(ClassBuilder<Clips>& c);
};

class listSound : public Component {
  public:
    std::vector<std::shared_ptr<AudioClip>> listOfSound;
    static void describe(ClassBuilder<listSound>& c);
};

class thisClip : public Component {
  public:
    std::vector<std::shared_ptr<AudioClip>> cl;
    Ref<AudioSource> AC;
    static void describe(ClassBuilder<thisClip>& c);
};

}  // namespace brindle
