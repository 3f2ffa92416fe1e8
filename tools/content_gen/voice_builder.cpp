/*
 * Plans the spoken clips, builds them one by one and writes the indexes that describe them. The
 * caller takes the specs, passes each to buildClip, and hands the measures to the index writer in
 * the same order as the specs. Specs and index writers spell out the clip paths separately, so a
 * change to the file naming has to be made in both.
 */
#include "content_gen/voice_builder.hpp"

#include <cmath>
#include <cstdio>

#include "content_gen/file_io.hpp"
#include "content_gen/json_io.hpp"
#include "content_gen/random.hpp"
#include "content_gen/vorbis_encoder.hpp"

namespace brindle::content {

namespace {

// 7 gives "07" and 12 stays "12"; from 100 on the number simply grows to three digits.
std::string twoDigits(std::size_t index) {
    const std::string digits = std::to_string(index);
    return digits.size() < 2 ? "0" + digits : digits;
}

// Keeps three decimals, so seconds are stored to the millisecond: 1.23456 becomes 1.235.
double rounded(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

// The folder is also the bundle's source for brindle-pack: bundle.json names the one object,
// whose prefab carries the component with the clip references (entry paths in the bundle).
Status<> writePackSource(const std::filesystem::path& folder, const std::string& bundle,
                         const Json& component) {
    // The "prefab" value must match the name of the file written at the end of this function,
    // which is why both are built from `bundle`.
    const Json description{{"name", bundle},
                           {"objects", Json::array({Json{{"name", bundle}, {"prefab", bundle + ".json"}}})}};
    if (Status<> s = writeJsonFile(folder / "bundle.json", description); !s.ok()) return s;
    const Json prefab{
        {"format", "brindle-scene"},
        {"version", 1},
        {"objects", Json::array({Json{{"name", bundle}, {"components", Json::array({component})}}})}};
    return writeJsonFile(folder / (bundle + ".json"), prefab);
}

}  // namespace

std::filesystem::path languageVoiceFolder(const std::filesystem::path& contentSource,
                                          const std::string& language) {
    return contentSource / "vo" / language;
}

std::filesystem::path storyFolder(const std::filesystem::path& contentSource, const std::string& story) {
    return contentSource / "story" / story;
}

// The names of all characters come first, then the descriptions if the language is narrated.
// writeLanguageVoiceIndex depends on this order: with 20 characters, the description of character
// 3 is spec 23.
std::vector<ClipSpec> languageClipSpecs(const LanguageTexts& texts,
                                        const std::filesystem::path& contentSource) {
    std::vector<ClipSpec> clipPlans;
    const auto folder = languageVoiceFolder(contentSource, texts.language);
    for (std::size_t i = 0; i < texts.characters.size(); ++i) {
        const auto& character = texts.characters[i];
        // The values are the tag, the speech request (voice, text, words per minute), the file,
        // and the shortest and longest length accepted in seconds. The tag also names the scratch
        // files and seeds the stream serial, so it carries the language to stay distinct between
        // languages.
        clipPlans.push_back({texts.language + "_name_" + twoDigits(i),
                             {texts.voice, character.spokenName, 130},
                             folder / ("clips/name_" + twoDigits(i) + ".ogg"),
                             0.3,
                             5.0});
    }
    if (texts.narrated) {
        for (std::size_t i = 0; i < texts.characters.size(); ++i) {
            clipPlans.push_back({texts.language + "_desc_" + twoDigits(i),
                                 {texts.voice, texts.characters[i].description, 140},
                                 folder / ("clips/desc_" + twoDigits(i) + ".ogg"),
                                 2.0,
                                 40.0});
        }
    }
    return clipPlans;
}

std::vector<ClipSpec> storyClipSpecs(const StoryCatalog& stories,
                                     const std::filesystem::path& contentSource) {
    std::vector<ClipSpec> clipPlans;
    for (const auto& story : stories.stories) {
        // The title is read out first, and the added full stop separates it from the story. The
        // length limits apply to both together.
        clipPlans.push_back({story.name,
                             {stories.voice, story.title + ". " + story.text, 140},
                             storyFolder(contentSource, story.name) / "clips" / (story.name + ".ogg"),
                             10.0,
                             180.0});
    }
    return clipPlans;
}

// The checks run before the encoding, so a rejected clip never replaces a file from an earlier
// run. Errors made here start with the tag, which tells the clips apart when many are built.
Status<> buildClip(const ClipSpec& plan, const std::filesystem::path& scratchFolder, ClipMeasure& measure) {
    auto clip = synthesiseSpeech(plan.speech, scratchFolder, plan.tag);
    if (!clip.ok()) return clip.status();
    const double seconds = clip.value().seconds(), rms = clip.value().rms();
    if (rms < kMinimumClipRms) {
        return Error{plan.tag + ": the clip is nearly silent (RMS " + std::to_string(rms) + ")"};
    }
    // Both limits are themselves accepted: a name clip of exactly 5.0 s passes.
    if (seconds < plan.minSeconds || seconds > plan.maxSeconds) {
        return Error{plan.tag + ": the clip lasts " + std::to_string(seconds) + " s, expected " +
                     std::to_string(plan.minSeconds) + " to " + std::to_string(plan.maxSeconds)};
    }
    // The serial comes from the tag rather than from a clock or a counter, so it does not depend
    // on the order in which clips are built. The mask clears the top bit, which keeps the int from
    // being negative.
    const int serial = static_cast<int>(seedFromName(plan.tag.c_str()) & 0x7fffffff);
    auto encoded = encodeVorbis(clip.value(), serial);
    if (!encoded.ok()) return Error{plan.tag + ": " + encoded.error().message};
    if (Status<> s = writeFileAtomically(plan.file, encoded.value()); !s.ok()) return s;
    // Set only after the file is written, so on failure the caller's value is unchanged.
    measure = {seconds, rms};
    return {};
}

Status<> writeLanguageVoiceIndex(const LanguageTexts& texts, const std::filesystem::path& contentSource,
                                 const std::vector<ClipMeasure>& measures) {
    const std::size_t count = texts.characters.size();
    // Twenty characters need 40 measures when narrated and 20 otherwise. This guards the indexing
    // by `i` and `count + i` below.
    if (measures.size() != (texts.narrated ? 2 * count : count)) {
        return Error{texts.language + ": clip measures do not match the clips"};
    }
    Json entries = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        Json entry{{"Name", texts.characters[i].name},
                   {"Title", "clips/name_" + twoDigits(i) + ".ogg"},
                   {"TitleSeconds", rounded(measures[i].seconds)}};
        if (texts.narrated) {
            entry["Desc"] = "clips/desc_" + twoDigits(i) + ".ogg";
            // The description measures follow the `count` name measures.
            entry["DescSeconds"] = rounded(measures[count + i].seconds);
        } else {
            // An explicit null keeps "Desc" present in every entry, so the records built below can
            // copy it without a special case.
            entry["Desc"] = nullptr;
        }
        entries.push_back(std::move(entry));
    }
    const std::string bundle = texts.language + "_vo";
    Json records = Json::array();
    // The prefab records leave out the durations, which go to index.json alone. They must be
    // copied before `entries` is moved into that file's object.
    for (const auto& entry : entries) {
        records.push_back(Json{{"Name", entry["Name"]}, {"Title", entry["Title"]}, {"Desc", entry["Desc"]}});
    }
    const auto folder = languageVoiceFolder(contentSource, texts.language);
    // The pack source is written before index.json, so if it fails, the index is not touched.
    if (Status<> s = writePackSource(folder, bundle,
                                     Json{{"type", "AudioClipData"}, {"fields", {{"VOData", records}}}});
        !s.ok()) {
        return s;
    }
    return writeJsonFile(languageVoiceFolder(contentSource, texts.language) / "index.json",
                         Json{{"bundle", bundle},
                              {"object", bundle},
                              {"component", "AudioClipData"},
                              {"language", texts.language},
                              {"voice", texts.voice},
                              {"VOData", std::move(entries)}});
}

// measures[i] must belong to stories[i], the order storyClipSpecs produces; only the count can be
// checked here. A failure stops at that story, and the folders already written stay as they are.
Status<> writeStoryIndexes(const StoryCatalog& stories, const std::filesystem::path& contentSource,
                           const std::vector<ClipMeasure>& measures) {
    if (measures.size() != stories.stories.size()) return Error{"story clip measures do not match"};
    for (std::size_t i = 0; i < stories.stories.size(); ++i) {
        const Story& story = stories.stories[i];
        const auto folder = storyFolder(contentSource, story.name);
        if (Status<> s = writePackSource(
                folder, story.name,
                Json{{"type", "Clips"}, {"fields", {{"Clip", "clips/" + story.name + ".ogg"}}}});
            !s.ok()) {
            return s;
        }
        // The clip path repeats the one in the prefab just written, so the two must change
        // together. Length, title and position appear in the index but not in the prefab.
        const Status<> s =
            writeJsonFile(folder / "index.json", Json{{"bundle", story.name},
                                                      {"object", story.name},
                                                      {"component", "Clips"},
                                                      {"Clip", "clips/" + story.name + ".ogg"},
                                                      {"ClipSeconds", rounded(measures[i].seconds)},
                                                      {"title", story.title},
                                                      {"position", story.position}});
        if (!s.ok()) return s;
    }
    return {};
}

}  // namespace brindle::content
