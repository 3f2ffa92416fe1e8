// Cost of the runtime's per-frame work, subtree activation and scene loading.
#include <benchmark/benchmark.h>

#include "platform/engine.hpp"
#include "platform/scene_file.hpp"

namespace brindle {
namespace {

// Minimal per-frame load: one virtual call and one increment. describe gives the counter the name
// under which the scene document below sets it.
struct Ticker : Component {
    int ticks = 0;
    void update() override { ++ticks; }
    static void describe(ClassBuilder<Ticker>& c) { c.field("ticks", &Ticker::ticks); }
};

struct Waiter : Component {
    // At 1/60 s a step, 3600 s take 216,000 steps, so the routines add waiting entries rather than
    // work of their own.
    Routine waitLong() {
        while (true) co_await seconds(3600);
    }
};

// The builder holds its own copy of build, because this function's parameter is gone once it
// returns. Whatever build captures by reference must still outlive the last load.
void setUpEngine(Engine& e, std::function<void(Scene&)> build) {
    e.scenes().setBuildList({"bench"});
    e.scenes().setBuilder([build](Scene& s) {
        build(s);
        return true;
    });
    e.scenes().loadNow("bench");
}

void BM_FrameWith10kComponentsAnd1kWaitingRoutines(benchmark::State& state) {
    Engine e;
    setUpEngine(e, [](Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            GameObject& go = s.createObject("o" + std::to_string(i));
            for (int k = 0; k < 10; ++k) go.addComponent<Ticker>();
        }
    });
    for (GameObject* go : e.scenes().current().rootObjects()) {
        auto& w = go->addComponent<Waiter>();
        w.startRoutine(w.waitLong());
    }
    // One step outside the timing keeps first-frame work out of the result.
    e.step(1.0 / 60);
    for (auto _ : state) e.step(1.0 / 60);
    state.counters["routines"] = static_cast<double>(e.routines().size());
}
BENCHMARK(BM_FrameWith10kComponentsAnd1kWaitingRoutines)->Unit(benchmark::kMillisecond);

void BM_ToggleA1000ObjectSubtree(benchmark::State& state) {
    Engine e;
    GameObject* root = nullptr;
    setUpEngine(e, [&](Scene& s) {
        root = &s.createObject("root");
        Transform* parent = &root->transform();
        // Makes 100 chains of ten under root: n0 hangs from root, n1 from n0, and so on to n9,
        // then n10 starts again at root.
        for (int i = 0; i < 1000; ++i) {
            GameObject& go =
                s.createObject("n" + std::to_string(i), i % 10 == 0 ? &root->transform() : parent);
            go.addComponent<Ticker>();
            parent = &go.transform();
            if (i % 10 == 9) parent = &root->transform();
        }
    });
    root = GameObject::find("root");
    // An iteration covers both directions and leaves the subtree active, so the next one starts
    // from the same state.
    for (auto _ : state) {
        root->setActive(false);
        root->setActive(true);
    }
}
BENCHMARK(BM_ToggleA1000ObjectSubtree)->Unit(benchmark::kMicrosecond);

void BM_Load10kObjectSceneFile(benchmark::State& state) {
    ClassRegistry classes;
    classes.add<Ticker>("Ticker");
    nlohmann::json objects = nlohmann::json::array();
    // 1,000 parents with nine children each make 10,000 objects; only the 9,000 children carry a
    // Ticker.
    for (int i = 0; i < 1000; ++i) {
        nlohmann::json children = nlohmann::json::array();
        for (int k = 0; k < 9; ++k)
            children.push_back({{"name", "c" + std::to_string(k)},
                                {"position", {k, 0, 0}},
                                {"components", {{{"type", "Ticker"}, {"fields", {{"ticks", k}}}}}}});
        objects.push_back({{"name", "o" + std::to_string(i)}, {"children", children}});
    }
    std::string text = nlohmann::json{{"objects", objects}}.dump();
    struct NoFiles : AssetSource {
        std::optional<std::vector<uint8_t>> readBytes(const std::string&) override { return std::nullopt; }
        std::string describe() const override { return "none"; }
    } none;
    // The builder below uses loader, and through it these objects, by reference. Declared before
    // the engine, they are destroyed after it.
    AssetDatabase assets;
    SceneFileLoader loader(classes, assets, none);
    Engine e;
    e.scenes().setBuildList({"a", "b"});
    e.scenes().setBuilder([&](Scene& s) {
        // Parsing happens inside the builder, so each timed load includes it; producing the text
        // does not count.
        auto doc = nlohmann::json::parse(text);
        return loader.loadScene(s, doc, "bench.json").ok();
    });
    int n = 0;
    for (auto _ : state) {
        // The names alternate, starting with "b", so no load asks for the scene loaded just
        // before. Both names build the same document.
        if (!e.scenes().loadNow(n++ % 2 ? "a" : "b")) state.SkipWithError("load failed");
    }
    state.counters["objects"] = static_cast<double>(e.scenes().current().objectCount());
}
BENCHMARK(BM_Load10kObjectSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle

BENCHMARK_MAIN();
