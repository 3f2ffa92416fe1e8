/*
 * Puts music and click clips on a scene's audio sources by editing the built tree. The objects and
 * components it names must already exist, or a Failure is thrown; only the "Music" object is
 * created here.
 */
#include "scene_sounds.hpp"

#include <string>

#include "scene_parts.hpp"

namespace brindle::scene_gen {
namespace {

// The content build's files, relative to StreamingAssets/.
const std::string kClick = "sounds/click.ogg";
// "brindle" gives "sounds/music_brindle.ogg".
std::string music(const std::string& tune) {
    return "sounds/music_" + tune + ".ogg";
}

Json musicSource(const std::string& tune) {
    return component("AudioSource", {{"playOnAwake", true}, {"loop", true}, {"clip", music(tune)}});
}

// The fields of the first component of `type` on the object at `path`.
Json& fieldsOf(Json& objects, const std::string& path, const std::string& type) {
    for (Json& c : parts::objectAt(objects, path)["components"]) {
        if (c.value("type", "") == type) return c["fields"];
    }
    throw Failure("the scene object " + path + " has no " + type);
}

}  // namespace

void addBrindleSounds(Json& objects) {
    objects.push_back(object("Music", {musicSource("brindle")}));
    // The value is the path of the object added just above.
    fieldsOf(objects, "MainControl", "MainControl")["bgmAudioSource"] = "Music";
    fieldsOf(objects, "MainControl", "AudioSource")["clip"] = kClick;
}

void addColorMeSounds(Json& objects) {
    // Replaces all the fields of the source, whereas the click sources keep theirs and only get a
    // clip.
    fieldsOf(objects, "menuControl", "AudioSource") = musicSource("colorme")["fields"];
    fieldsOf(objects, "menuControl/Click", "AudioSource")["clip"] = kClick;
}

}  // namespace brindle::scene_gen
