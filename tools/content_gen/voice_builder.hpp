// The spoken clips: each character's name in every language, the description narration in the
// narrated languages, and every story. A clip is synthesised, measured (non-silent, plausible
// length), encoded as Ogg Vorbis and kept under content_src/, beside an index that says which
// clip is which:
//   content_src/vo/<language>/clips/name_NN.ogg, clips/desc_NN.ogg, index.json, and the
//     brindle-pack source: bundle.json and <language>_vo.json (prefab with AudioClipData)
//   index.json: {"bundle": "<language>_vo", "object": "<language>_vo", "component": "AudioClipData",
//      "VOData": [{"Name", "Title": "clips/name_NN.ogg", "Desc": "clips/desc_NN.ogg" or null, ...}]}
//   content_src/story/<name>/clips/<name>.ogg, index.json, bundle.json, <name>.json (Clips)
//     index.json: {"bundle": name, "object": name, "component": "Clips", "Clip": "clips/<name>.ogg", ...}
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content_gen/speech.hpp"
#include "content_gen/story_catalog.hpp"
#include "content_gen/text_catalog.hpp"

namespace brindle::content {

struct ClipSpec {
    std::string tag;  // unique, file-safe: "english_name_00"
    SpeechRequest speech;
    std::filesystem::path file;  // where the Ogg Vorbis clip goes
    double minSeconds = 0, maxSeconds = 0;
};

struct ClipMeasure {
    double seconds = 0;
    double rms = 0;
};

inline constexpr double kMinimumClipRms = 0.02;

std::vector<ClipSpec> languageClipSpecs(const LanguageTexts& texts,
                                        const std::filesystem::path& contentSource);
std::vector<ClipSpec> storyClipSpecs(const StoryCatalog& stories, const std::filesystem::path& contentSource);

// Synthesises, checks and encodes one clip; fills `measure` on success.
Status<> buildClip(const ClipSpec& plan, const std::filesystem::path& scratchFolder, ClipMeasure& measure);

// `measures` are in the order of languageClipSpecs / storyClipSpecs.
Status<> writeLanguageVoiceIndex(const LanguageTexts& texts, const std::filesystem::path& contentSource,
                                 const std::vector<ClipMeasure>& measures);
Status<> writeStoryIndexes(const StoryCatalog& stories, const std::filesystem::path& contentSource,
                           const std::vector<ClipMeasure>& measures);

std::filesystem::path languageVoiceFolder(const std::filesystem::path& contentSource,
                                          const std::string& language);
std::filesystem::path storyFolder(const std::filesystem::path& contentSource, const std::string& story);

}  // namespace brindle::content
