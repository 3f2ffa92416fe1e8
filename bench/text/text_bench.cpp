// Cost of the text work an interface label does: shaping and wrapping a character description
// (about 300 characters, as the information panel shows), laying it out, and drawing it. The
// layout is what a label redoes when its text changes; placing glyphs of an already-cached
// text is what it pays every frame.
//
// Run: ./brindle_text_bench (needs the system fonts of the default families).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "desktop/backends/text/text.hpp"

namespace {

using brindle::text::FontLibrary;
using brindle::text::TextBox;
using brindle::text::TextStyle;

const std::string kArabicDescription =
    "رائد الفضاء شخص يسافر إلى الفضاء الخارجي على متن مركبة فضائية، ويتدرب سنوات طويلة قبل رحلته. "
    "يعمل رواد الفضاء في محطة الفضاء الدولية حيث يجرون التجارب العلمية ويراقبون الأرض من مدار يبعد "
    "حوالي 400 كيلومتر، ويرتدون بدلات خاصة تحميهم عند الخروج من المحطة.";

const std::string kLatinDescription =
    "An astronaut is a person trained to travel into space aboard a spacecraft. Astronauts work on the "
    "International Space Station, run experiments, watch the Earth from an orbit about 400 kilometres "
    "high, and wear special suits that protect them when they step outside the station.";

FontLibrary& fonts() {
    static std::unique_ptr<FontLibrary> library = [] {
        brindle::text::FontLibraryLoad load = FontLibrary::load();
        if (!load.library) {
            std::fprintf(stderr, "fonts: %s\n", load.error.c_str());
            std::abort();
        }
        return std::move(load.library);
    }();
    return *library;
}

const TextStyle kStyle{"sans", 20.0f, false};

void shapeArabicDescription(benchmark::State& state) {
    const brindle::text::RtlShaper shaper;
    for (auto _ : state) benchmark::DoNotOptimize(shaper.toDisplay(kArabicDescription));
}
BENCHMARK(shapeArabicDescription);

void wrapArabicDescriptionWithFontMetrics(benchmark::State& state) {
    const brindle::text::RtlShaper shaper;
    for (auto _ : state)
        benchmark::DoNotOptimize(shaper.wrapToDisplay(kArabicDescription, 320.0f, kStyle, fonts()));
}
BENCHMARK(wrapArabicDescriptionWithFontMetrics)->Unit(benchmark::kMicrosecond);

void layOutLatinDescription(benchmark::State& state) {
    const TextBox box{.width = 320.0f, .height = 400.0f};
    for (auto _ : state) benchmark::DoNotOptimize(fonts().layoutText(kLatinDescription, kStyle, box));
}
BENCHMARK(layOutLatinDescription)->Unit(benchmark::kMicrosecond);

void placeCachedGlyphs(benchmark::State& state) {
    const auto layout = fonts().layoutText(kLatinDescription, kStyle, {.width = 320.0f});
    fonts().placeGlyphs(layout);
    for (auto _ : state) benchmark::DoNotOptimize(fonts().placeGlyphs(layout));
}
BENCHMARK(placeCachedGlyphs)->Unit(benchmark::kMicrosecond);

void renderDescriptionToImage(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fonts().renderToImage(kLatinDescription, kStyle, 320, 240));
}
BENCHMARK(renderDescriptionToImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
