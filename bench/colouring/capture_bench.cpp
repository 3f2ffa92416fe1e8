// Cost of a page capture at 1280 x 720 on the desktop player (headless; Mesa's software renderer
// there): the per-frame live mapping while a capture runs, and the freeze step (copy of the camera
// image on the device, two read-backs, the PNG encoding, the hand-over to the tracker and the
// store) and the snapshot write that follows.
//
//   brindle_capture_bench [captures]
//
// The live mapping is timed as the difference between frames of a capture's mapping phase and
// frames of the same scene frozen (the model is hidden in both, so neither draws it); the freeze
// and the write are the frames that run them, less a frozen frame.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "ar_cards/image_tracker.hpp"
#include "base/command_line/command_line.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "desktop/bindings/player/player.hpp"
#include "platform/asset_database.hpp"
#include "platform/builtin_asset_loaders.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/graphics_device.hpp"
#include "platform/renderer.hpp"

using namespace brindle;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Bench {
    GetUVMeshFromMarker* capture = nullptr;
    ImageTargetBehaviour* target = nullptr;
    Camera* camera = nullptr;
};

void buildScene(Scene& scene, AssetDatabase& assets, FolderAssetSource& source, Bench& b) {
    GameObject& cameraObject = scene.createObject("ARCamera");
    cameraObject.setTag(kMainCameraTag);
    b.camera = &cameraObject.addComponent<Camera>();
    b.camera->setFieldOfView(45);
    b.camera->setNearClipPlane(0.01f);
    cameraObject.addComponent<CameraImageRenderer>();

    auto material = makeAsset<Material>("dobelSided");
    GameObject& page = scene.createObject("Astronaut");
    page.transform().setLocalPosition({0, 0, 0.55f});
    page.transform().setLocalScale({0.21f, 0.21f, 0.21f});
    b.target = &page.addComponent<ImageTargetBehaviour>();
    b.target->setAspectRatio(0.21f / 0.297f);
    page.addComponent<ImageTracker>().ColoringMaterial = material;
    scene.createObject("Picture", &page.transform());
    GameObject& holder = scene.createObject("Model", &page.transform());
    GameObject& model = scene.createObject("Astronaut", &holder.transform());
    if (auto mesh = assets.load<Mesh>("pages/00_astronaut_model.obj", source)) {
        model.addComponent<MeshFilter>().setMesh(mesh.value());
        model.addComponent<MeshRenderer>().setSharedMaterial(material);
    }
    scene.createObject("Turned", &page.transform());
    scene.createObject("CaptureIndicator", &page.transform()).setActive(false);

    GameObject& buttons = scene.createObject("CaptureButtons");
    scene.createObject("Capture", &buttons.transform());
    scene.createObject("Save", &buttons.transform());
    b.capture = &scene.createObject("Capture").addComponent<GetUVMeshFromMarker>();
    b.capture->_cameraRenderer = cameraObject.getComponent<CameraImageRenderer>();
    b.capture->coorParent = &page.transform();
    b.capture->ShowButtons = &buttons;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Timings {
    std::vector<double> frozen, mapping, freeze, write;
};

// Runs `captures` captures on the current engine, timing each frame (with `finish` after it).
template <class Finish>
Timings measure(Engine& engine, Bench& b, int captures, Finish finish) {
    auto timedStep = [&] {
        const auto start = std::chrono::steady_clock::now();
        engine.step(1.0 / 60);
        finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    timedStep();  // the scene's first frame, then the page is found
    b.target->setTracked(true);
    for (int i = 0; i < 30; ++i) timedStep();  // uploads out of the way
    Timings t;
    for (int c = 0; c < captures; ++c) {
        b.capture->objectColoring->setActive(false);  // as during a capture: the model is hidden
        for (int i = 0; i < 120; ++i) t.frozen.push_back(timedStep());
        b.capture->objectColoring->setActive(true);
        b.capture->GantiMaps();
        // Frames of the mapping phase (5.5 s) but the first and the last few, then the freeze.
        std::vector<double> frames;
        while (!b.capture->freezed() || frames.empty()) frames.push_back(timedStep());
        t.freeze.push_back(frames.back());
        frames.pop_back();
        t.mapping.insert(t.mapping.end(), frames.begin() + 5, frames.end() - 5);
        double longest = 0;
        while (!b.capture->objectColoring->activeSelf()) longest = std::max(longest, timedStep());
        t.write.push_back(longest);
        while (b.capture->capturing()) timedStep();
    }
    return t;
}

void report(const char* device, const Timings& t) {
    const double base = median(t.frozen);
    std::printf("%s\n  frame with the model hidden, frozen: %.3f ms median\n", device, base);
    std::printf("  live mapping: %.1f us median frame, %+.1f us against a frozen one\n",
                1000 * median(t.mapping), 1000 * (median(t.mapping) - base));
    std::printf("  freeze step: %.2f ms median frame, %.2f ms over a frozen one\n", median(t.freeze),
                median(t.freeze) - base);
    std::printf("  page snapshot write: %.2f ms median frame, %.2f ms over a frozen one\n", median(t.write),
                median(t.write) - base);
}

// The camera image: a 1280 x 720 picture copied into the render texture the renderer hands over.
std::shared_ptr<RenderTexture> cameraImage(Bench& b) {
    auto picture = makeAsset<Texture2D>(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture->setPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 128, 255});
    picture->apply();
    auto live = makeAsset<RenderTexture>(kWidth, kHeight, 0);
    live->create();
    GraphicsDevice::current().blit(*picture, live.get());
    b.camera->gameObject().getComponent<CameraImageRenderer>()->provideTexture(*b.camera, live);
    return live;
}

void prepare(Engine& engine, const std::filesystem::path& data) {
    engine.services().setFiles(std::make_unique<FileSystem>(DataFolders{data.string(), "", "", ""}));
    engine.services().setImages(std::make_unique<DesktopImageCodec>());
    engine.scenes().setBuildList({"bench"});
}

}  // namespace

int main(int argc, char** argv) {
    int captures = 5;
    const cli::CommandLine line{
        .program = "brindle_capture_bench",
        .usage = {"[CAPTURES]"},
        .about =
            "Cost of a page capture at 1280 x 720 on the headless desktop player, over CAPTURES\n"
            "captures (default 5).",
    };
    const cli::Parsed parsed =
        cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    if (auto wrong = cli::readOperands(line, parsed.operands,
                                       {{"CAPTURES", cli::integerIn(1, 1000, captures)}}, std::cerr))
        return *wrong;
    const auto data = std::filesystem::temp_directory_path() / "brindle_capture_bench";
    std::filesystem::remove_all(data);
    AssetDatabase assets;
    registerBuiltinAssetLoaders(assets);
    FolderAssetSource source(std::string(BRINDLE_BENCH_DATA_PATH) + "/StreamingAssets");
    std::printf("camera image %dx%d, %d captures\n", kWidth, kHeight, captures);
    {
        // The component's own work: no renderer, the CPU graphics device.
        Engine engine;
        prepare(engine, data);
        Bench b;
        engine.scenes().setBuilder([&](Scene& scene) {
            buildScene(scene, assets, source, b);
            return true;
        });
        if (!engine.scenes().loadNow("bench")) return 1;
        cameraImage(b);
        report("CPU graphics device, nothing drawn", measure(engine, b, captures, [] {}));
    }
    Engine engine;
    prepare(engine, data);
    auto created = player::DesktopPlayer::create(engine, {.window = gl::WindowMode::Headless});
    if (!created) {
        std::fprintf(stderr, "no player: %s\n", created.error().message.c_str());
        return 1;
    }
    std::unique_ptr<player::DesktopPlayer> player = std::move(created).value();
    Bench b;
    engine.scenes().setBuilder([&](Scene& scene) {
        buildScene(scene, assets, source, b);
        return true;
    });
    if (!engine.scenes().loadNow("bench")) return 1;
    player->cameraBackgrounds().set(*b.camera, cameraImage(b));
    report(("desktop player on " + player->rendererName()).c_str(),
           measure(engine, b, captures, [] { glFinish(); }));
    std::filesystem::remove_all(data);
    return 0;
}
