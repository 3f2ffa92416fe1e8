/*
 * Runs a content build from start to finish: it loads the sources, lists jobs that write outputs,
 * runs them on several threads, writes the indexes and then runs a second list of jobs that check
 * results. The jobs hold references to the loaded sources, the folder paths and the clip vectors,
 * so these must stay in place until the round ends. Clip jobs fill the measures that the voice and
 * story indexes need, which is why those indexes come after the first round.
 */
#include "content_gen/content_build.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

#include "content_gen/card_renderer.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/json_io.hpp"
#include "content_gen/language_files.hpp"
#include "content_gen/logo.hpp"
#include "content_gen/model_writer.hpp"
#include "content_gen/output_checks.hpp"
#include "content_gen/page_relief.hpp"
#include "content_gen/page_renderer.hpp"
#include "content_gen/print_layout.hpp"
#include "content_gen/print_sheets.hpp"
#include "content_gen/scene_sound_files.hpp"
#include "content_gen/showcase_card.hpp"
#include "content_gen/story_catalog.hpp"
#include "content_gen/text_catalog.hpp"
#include "content_gen/thread_pool.hpp"
#include "content_gen/ui_icons.hpp"
#include "content_gen/voice_builder.hpp"

namespace brindle::content {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMinTriangles = 2000, kMaxTriangles = 8000;
constexpr const char* kPrintFile = "print/brindle_print.pdf";

struct Sources {
    std::vector<CharacterDefinition> characters;
    TextCatalog texts;
    StoryCatalog stories;
};

// The text loader takes the characters, so they must be loaded first. The first loader to fail
// ends the load with its error, and no partly filled Sources is returned.
Result<Sources> loadSources(const fs::path& folder) {
    auto characters = loadCharacterCatalog(folder / "characters.json");
    if (!characters.ok()) return characters.error();
    auto texts = loadTextCatalog(folder / "texts", characters.value());
    if (!texts.ok()) return texts.error();
    auto stories = loadStoryCatalog(folder / "stories" / "stories.json");
    if (!stories.ok()) return stories.error();
    return Sources{std::move(characters).value(), std::move(texts).value(), std::move(stories).value()};
}

Json contentIndex(const Sources& sources) {
    Json characters = Json::array();
    for (const auto& c : sources.characters) {
        // Widths go from millimetres to metres, so 150 mm would become 0.15. The coloured page is
        // null, not left out, from index kColouredPageCount on: with 4, index 3 has a path and
        // index 4 has null.
        characters.push_back(
            Json{{"index", c.index},
                 {"key", c.key},
                 {"name", c.name},
                 {"model", modelFolder(c) + "/model.json"},
                 {"card", cardImagePath(c)},
                 {"card_width_m", kCardWidthMm / 1000.0},
                 {"page", pageImagePath(c, PageStyle::LineArt)},
                 {"page_width_m", kPageWidthMm / 1000.0},
                 {"page_model", pageModelPath(c)},
                 {"coloured_page", c.index < kColouredPageCount ? Json(pageImagePath(c, PageStyle::Coloured))
                                                                : Json(nullptr)}});
    }
    Json languages = Json::array();
    for (const auto& l : sources.texts.languages) {
        languages.push_back(
            Json{{"name", l.language},
                 {"right_to_left", l.rightToLeft},
                 {"narrated", l.narrated},
                 {"pack", l.language + "_vo"},
                 {"description_file", std::string(kInfoDataFolder) + "/" + descriptionFileName(l.language)},
                 {"interface_file", std::string(kInfoDataFolder) + "/" + interfaceFileName(l.language)}});
    }
    Json stories = Json::array();
    for (const auto& s : sources.stories.stories) {
        stories.push_back(Json{{"name", s.name}, {"title", s.title}, {"position", s.position}});
    }
    return Json{{"characters", std::move(characters)},
                {"languages", std::move(languages)},
                {"stories", std::move(stories)},
                {"showcase", showcaseIndexEntry(sources.characters)},
                {"print", kPrintFile}};
}

Status<> expectPngSize(const fs::path& path, int width, int height) {
    auto size = readPngSize(path);
    if (!size.ok()) return size.status();
    if (size.value() != std::pair{width, height}) {
        return Error{path.string() + " is " + std::to_string(size.value().first) + "x" +
                     std::to_string(size.value().second) + ", expected " + std::to_string(width) + "x" +
                     std::to_string(height)};
    }
    return {};
}

// Checks one character's pictures, model parts and page relief in turn and returns the first
// problem found, so an error says nothing about the outputs after it.
Status<> checkCharacterOutputs(const CharacterDefinition& c, const fs::path& assets) {
    if (Status<> s = expectPngSize(assets / cardImagePath(c), kCardWidthPx, kCardHeightPx); !s.ok()) return s;
    if (Status<> s =
            expectPngSize(assets / pageImagePath(c, PageStyle::LineArt), kPageWidthPx, kPageHeightPx);
        !s.ok()) {
        return s;
    }
    // This condition must match the one in buildContent that adds the coloured page job; if it
    // were wider, the check would look for a picture that no job had made.
    if (c.index < kColouredPageCount) {
        if (Status<> s =
                expectPngSize(assets / pageImagePath(c, PageStyle::Coloured), kPageWidthPx, kPageHeightPx);
            !s.ok()) {
            return s;
        }
    }
    // The limits apply to the sum over the parts: two parts of 1500 and 900 triangles count as
    // 2400, which is enough although each is below the minimum by itself.
    std::size_t triangles = 0;
    for (Part part : kAllParts) {
        const fs::path path = assets / modelFolder(c) / partFileName(part);
        auto mesh = readObj(path);
        if (!mesh.ok()) return mesh.status();
        if (Status<> s = checkMeshTextureCoordinates(mesh.value(), path.string()); !s.ok()) return s;
        triangles += mesh.value().triangleCount();
    }
    if (triangles < kMinTriangles || triangles > kMaxTriangles) {
        return Error{c.key + ": the model has " + std::to_string(triangles) + " triangles, expected " +
                     std::to_string(kMinTriangles) + " to " + std::to_string(kMaxTriangles)};
    }
    auto relief = readObj(assets / pageModelPath(c));
    if (!relief.ok()) return relief.status();
    return checkMeshTextureCoordinates(relief.value(), pageModelPath(c));
}

void report(const std::vector<std::string>& failures) {
    for (const auto& failure : failures) std::fprintf(stderr, "brindle-content-gen: %s\n", failure.c_str());
}

}  // namespace

// Each stage must succeed before the next one starts. The failures of a round of jobs are all
// printed to stderr, and the returned error gives only their number.
Status<> buildContent(const BuildOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    auto loaded = loadSources(options.sourceFolder);
    if (!loaded.ok()) return loaded.status();
    const Sources& sources = loaded.value();
    const fs::path assets = options.outputFolder / "StreamingAssets";
    const fs::path clips = options.outputFolder / "content_src";
    const fs::path scratch = clips / ".scratch";
    std::error_code ec;
    // Creates the parents too, so content_src exists from here on even without voices. A folder
    // that is already there is no failure.
    fs::create_directories(scratch, ec);
    if (ec) return Error{"cannot create " + scratch.string() + ": " + ec.message()};

    std::vector<Job> jobs;
    jobs.push_back([&] { return writePrintSheets(sources.characters, assets / kPrintFile); });
    jobs.push_back([&] { return writeBrandFiles(assets); });
    jobs.push_back([&] { return writeInterfaceIcons(assets); });
    jobs.push_back([&] { return writeShowcaseImages(sources.characters, assets); });
    jobs.push_back([&] { return writeSceneSounds(assets); });
    // c is itself a reference, so capturing it by reference binds the job to the catalog entry and
    // not to the loop. Looping over copies would leave each job with a dangling reference.
    for (const auto& c : sources.characters) {
        jobs.push_back([&] { return writeCharacterModel(c, assets); });
        jobs.push_back([&] { return writeCardImage(c, assets); });
        jobs.push_back([&] { return writePageImage(c, PageStyle::LineArt, assets); });
        jobs.push_back([&] { return writePageRelief(c, assets); });
        if (c.index < kColouredPageCount)
            jobs.push_back([&] { return writePageImage(c, PageStyle::Coloured, assets); });
    }
    for (const auto& language : sources.texts.languages) {
        jobs.push_back([&] { return writeLanguageFiles(language, assets); });
    }

    std::vector<std::vector<ClipSpec>> languageSpecs;
    // One slot per clip, sized before the jobs run. Each clip job writes to its own slot, the
    // third clip of the second language to languageMeasures[1][2], so the threads need no lock
    // between them.
    std::vector<std::vector<ClipMeasure>> languageMeasures;
    const std::vector<ClipSpec> storySpecs =
        options.voices ? storyClipSpecs(sources.stories, clips) : std::vector<ClipSpec>{};
    std::vector<ClipMeasure> storyMeasures(storySpecs.size());
    if (options.voices) {
        for (const auto& language : sources.texts.languages) {
            languageSpecs.push_back(languageClipSpecs(language, clips));
            languageMeasures.emplace_back(languageSpecs.back().size());
        }
        for (std::size_t l = 0; l < languageSpecs.size(); ++l) {
            for (std::size_t i = 0; i < languageSpecs[l].size(); ++i) {
                // The counters are captured by value because they have moved on by the time the
                // job runs; the vectors go by reference so that the measure lands where the index
                // writer reads it.
                jobs.push_back(
                    [&, l, i] { return buildClip(languageSpecs[l][i], scratch, languageMeasures[l][i]); });
            }
        }
        for (std::size_t i = 0; i < storySpecs.size(); ++i) {
            jobs.push_back([&, i] { return buildClip(storySpecs[i], scratch, storyMeasures[i]); });
        }
    }

    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is asked
    // for.
    const unsigned threads =
        options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::string> failures = runJobs(jobs, threads);
    // The scratch folder goes before the failures are looked at, so a failed round clears it too.
    // The error code is not read: leftover scratch files do not fail the build.
    fs::remove_all(scratch, ec);
    if (!failures.empty()) {
        report(failures);
        return Error{std::to_string(failures.size()) + " content jobs failed"};
    }

    if (options.voices) {
        // Specs and measures were added in the order of the languages, so the same l picks a
        // language and its measures.
        for (std::size_t l = 0; l < sources.texts.languages.size(); ++l) {
            if (Status<> s = writeLanguageVoiceIndex(sources.texts.languages[l], clips, languageMeasures[l]);
                !s.ok()) {
                return s;
            }
        }
        if (Status<> s = writeStoryIndexes(sources.stories, clips, storyMeasures); !s.ok()) return s;
    }
    if (Status<> s = writeJsonFile(assets / "content.json", contentIndex(sources)); !s.ok()) return s;

    // Read everything back the way its users will.
    std::vector<Job> checks{[&] { return checkSceneSounds(assets); }};
    for (const auto& language : sources.texts.languages) {
        checks.push_back([&] {
            return checkLanguageFiles(assets, language.language, sources.texts.uiKeys,
                                      sources.characters.size());
        });
    }
    for (const auto& c : sources.characters)
        checks.push_back([&] { return checkCharacterOutputs(c, assets); });
    failures = runJobs(checks, threads);
    if (!failures.empty()) {
        report(failures);
        return Error{std::to_string(failures.size()) + " generated files failed their check"};
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The count covers the first round and leaves out the checks, while the time runs from before
    // loading to after the checks.
    std::printf("brindle-content-gen: %zu jobs on %u threads in %.1f s\n", jobs.size(), threads, seconds);
    return {};
}

}  // namespace brindle::content
