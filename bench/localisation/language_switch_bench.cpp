// A language switch with stored packs in the AR scene: from the apply press to the end of the
// refresh (names and descriptions from the description file, shaped for Arabic; the spoken names
// and narrations of 26 characters taken from the build's real packs, decoded; the labels read
// again), alternating "arabic" and "english". The scene's fixed waits (0.1 s before the URL
// request, 1 s before the pack opens) are scene time and pass in single frames here; the URL
// client meets a closed port on loopback, so its two attempts fail at once.
//
//   brindle_language_switch_bench [switches]     (run it on one core: taskset -c N ...)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <vector>

#include "ar_cards/clip_holders.hpp"
#include "base/command_line/command_line.hpp"
#include "base/log.hpp"
#include "desktop/backends/text/font_library.hpp"
#include "desktop/bindings/bundle_service/desktop_bundle_service.hpp"
#include "desktop/bindings/player/audio_clip_loader.hpp"
#include "desktop/bindings/rtl/text_rtl_shaper.hpp"
#include "desktop/bindings/web_service/desktop_web_service.hpp"
#include "language_scene.hpp"
#include "platform/builtin_asset_loaders.hpp"
#include "platform/builtin_classes.hpp"
#include "platform/class_registry.hpp"
#include "platform/settings.hpp"
#include "remote/signed_url_settings.hpp"

using namespace brindle;
namespace fs = std::filesystem;

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    int switches = 20;
    const cli::CommandLine commandLine{
        .program = "brindle_language_switch_bench",
        .usage = {"[SWITCHES]"},
        .about =
            "Times SWITCHES language switches with stored packs in the AR scene (default 20),\n"
            "alternating arabic and english; run it on one core (taskset -c N ...).",
    };
    const cli::Parsed parsed =
        cli::parse(commandLine, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    if (auto wrong = cli::readOperands(commandLine, parsed.operands,
                                       {{"SWITCHES", cli::integerIn(2, 10000, switches)}}, std::cerr))
        return *wrong;
    // Warnings and errors only: the URL client logs each of its requests.
    setLogSink([](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    const fs::path build = BRINDLE_BENCH_DATA_PATH;
    const fs::path data = fs::temp_directory_path() / "brindle_language_switch_bench";
    fs::remove_all(data);
    fs::create_directories(data / "Resources/audiostory/vo");
    for (const char* pack : {"arabic_vo", "english_vo"})
        fs::copy_file(build / "content_store/vo" / pack, data / "Resources/audiostory/vo" / pack);

    ClassRegistry classes;
    registerBuiltinClasses(classes);
    classes.add<AudioClipData>("AudioClipData");
    AssetDatabase assets;
    registerBuiltinAssetLoaders(assets);
    player::registerAudioClipLoader(assets);
    auto fonts = text::FontLibrary::load();
    if (!fonts.library) {
        std::fprintf(stderr, "no fonts\n");
        return 1;
    }
    Engine engine;
    engine.services().setWeb(std::make_unique<DesktopWebService>(engine));
    engine.services().setBundles(std::make_unique<DesktopBundleService>(assets, classes));
    engine.services().setRtl(std::make_unique<TextRtlShaper>(*fonts.library));
    engine.services().setFiles(std::make_unique<FileSystem>(
        DataFolders{data.string(), (build / "StreamingAssets").string(), "", build.string()}));
    setSignedUrlServiceAddress("http://127.0.0.1:9/api/v2/getFileSignedUrl");  // the discard port: refused

    testing::LanguageScene ar;
    ar.characters = MainControl::kCharacterCount;
    engine.scenes().setBuildList({"Brindle"});
    engine.scenes().setBuilder([&](Scene& s) {
        ar.build(s);
        return true;
    });
    auto settle = [&] {
        for (int i = 0; i < 100000 && !ar.settled(); ++i) engine.step(0.25);
        return ar.settled();
    };
    if (!engine.scenes().loadNow("Brindle") || !settle()) {
        std::fprintf(stderr, "the first load did not finish\n");
        return 1;
    }
    // Per language: "arabic" (spoken names only, 287 KB) and "english" (names and narrations, 1.4 MB).
    std::vector<double> wall[2], cpu[2];
    for (int i = 0; i < switches; ++i) {
        ar.lg->actiPopup();
        engine.step(1.0 / 60);
        ar.mark(i % 2 == 0 ? "arabic" : "english");
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        ar.lg->gantibahasa("");
        if (!settle()) {
            std::fprintf(stderr, "switch %d did not finish\n", i);
            return 1;
        }
        cpu[i % 2].push_back((cpuSeconds() - cpuStart) * 1e3);
        wall[i % 2].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ar.mc->spokenName(25)->clip()) {
            std::fprintf(stderr, "switch %d left character 25 without its spoken name\n", i);
            return 1;
        }
    }
    for (int language = 0; language < 2; ++language) {
        std::sort(wall[language].begin(), wall[language].end());
        std::sort(cpu[language].begin(), cpu[language].end());
        const size_t middle = wall[language].size() / 2;
        std::printf(
            "switch to %-7s (stored pack), %zu switches: wall median %.1f ms (min %.1f, max %.1f), "
            "process CPU median %.1f ms\n",
            language == 0 ? "arabic" : "english", wall[language].size(), wall[language][middle],
            wall[language].front(), wall[language].back(), cpu[language][middle]);
    }
    fs::remove_all(data);
    return 0;
}
