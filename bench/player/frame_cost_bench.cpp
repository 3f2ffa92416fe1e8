// Frame cost of the desktop player at 1280 x 720: 26 textured models of about 5,000 triangles
// (the generated characters from StreamingAssets/models when built, else generated spheres), an
// AR camera background and a full interface, drawn headless (Mesa's software renderer there).
// With --shadows each model stands on a contact shadow (a blended ground quad under its feet, as
// the cards draw them), which measures what the shadows add.
//
// Then the same frames again while the screen recorder records them (camera read-back through
// pixel-buffer objects, the mixer's tap, H.264 and AAC on the recorder's thread), paced at 60
// frames a second as a running application is, so the encoder has the time between frames as it
// would: what is measured is the main thread's time in each frame, with and without recording.
//
//   brindle_player_frame_bench [--shadows] [frames]
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "base/command_line/command_line.hpp"
#include "desktop/bindings/player/player.hpp"
#include "desktop/bindings/recording/desktop_screen_recorder.hpp"
#include "platform/asset_database.hpp"
#include "platform/builtin_asset_loaders.hpp"
#include "platform/camera.hpp"
#include "platform/file_system.hpp"
#include "platform/game_object.hpp"
#include "platform/material.hpp"
#include "platform/renderer.hpp"
#include "platform/screen_recorder.hpp"
#include "platform/transform.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_rect_transform.hpp"
#include "platform/ui_text.hpp"

using namespace brindle;

namespace {

// Builds a sphere of diameter 1 as a grid of (rings + 1) * (segments + 1) vertices and 2 * rings *
// segments triangles. For 50 by 50 that is 2,601 vertices and 5,000 triangles.
std::shared_ptr<Mesh> sphere(int rings, int segments) {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float theta = v * std::numbers::pi_v<float>;
        // The inclusive bound repeats the first column's positions at the end of each row, with u
        // = 1 instead of 0. Without that duplicate the last strip of quads would run the texture
        // backwards from nearly 1 to 0.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float phi = u * 2 * std::numbers::pi_v<float>;
            // The unit direction serves directly as the normal; half of it is the position, which
            // gives the radius of 0.5.
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            positions.push_back(n * 0.5f);
            normals.push_back(n);
            uvs.push_back({u, v});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a is a grid vertex and b the one a row below it. With 50 segments, r = 1 and s = 2
            // give a = 53 and b = 104, hence the triangles (53, 54, 104) and (54, 105, 104). At
            // the poles one triangle of each quad has no area, but it still counts in the total.
            const auto a = static_cast<uint32_t>(r * (segments + 1) + s),
                       b = a + static_cast<uint32_t>(segments + 1);
            indices.insert(indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    auto mesh = makeAsset<Mesh>();
    mesh->setPositions(std::move(positions));
    mesh->setNormals(std::move(normals));
    mesh->setUv(std::move(uvs));
    mesh->setIndices(std::move(indices));
    return mesh;
}

// Makes a square texture of 16-pixel squares in two colours. Integer division picks the square:
// pixel (20, 5) gives 1 + 0, which is odd and takes the first colour; (20, 20) gives 1 + 1, which
// is even and takes the second.
std::shared_ptr<Texture2D> checker(int size) {
    auto texture = makeAsset<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            texture->setPixel(
                x, y, ((x / 16 + y / 16) % 2) ? Color32{230, 180, 60, 255} : Color32{40, 90, 200, 255});
    texture->apply();
    return texture;
}

// The parts of generated character `index`, or nothing when the content is not built.
std::vector<std::shared_ptr<Mesh>> characterParts(AssetDatabase& assets, FolderAssetSource& source,
                                                  int index) {
    // Every way of finding nothing, whether a missing folder, an index past the last character or
    // no mesh that loads, leaves this list empty. buildScene takes an empty list as the signal to
    // use its sphere.
    std::vector<std::shared_ptr<Mesh>> parts;
    const std::filesystem::path models = std::filesystem::path(source.describe()) / "models";
    if (!std::filesystem::is_directory(models)) return parts;
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(models)) folders.push_back(entry.path());
    // directory_iterator promises no order, so sorting is what makes an index mean the same
    // character from one run to the next.
    std::sort(folders.begin(), folders.end());
    if (static_cast<size_t>(index) >= folders.size()) return parts;
    for (const auto& file : std::filesystem::directory_iterator(folders[static_cast<size_t>(index)])) {
        if (file.path().extension() != ".obj") continue;
        // The loader is given a path relative to the source's root, with forward slashes, not the
        // absolute path the iterator returned.
        const std::string path = "models/" + folders[static_cast<size_t>(index)].filename().string() + "/" +
                                 file.path().filename().string();
        // A mesh that fails to load is left out without a message, so a character can appear with
        // fewer parts and a lower triangle count.
        if (auto mesh = assets.load<Mesh>(path, source)) parts.push_back(mesh.value());
    }
    return parts;
}

// Fills the scene and reports through its reference parameters. triangles is added to and
// generated is only ever switched on, so the caller must start them at 0 and false; a single model
// without parts is enough to set generated for the whole scene.
void buildScene(Scene& scene, AssetDatabase& assets, FolderAssetSource& source, int& triangles,
                bool& generated, bool shadows) {
    std::shared_ptr<Mesh> ground;
    if (shadows) {
        // The quad is loaded once and shared by all the shadows. If loading fails, or the asset is
        // not a Mesh, ground stays null and the models are built without shadows.
        auto quad =
            assets.load(std::type_index(typeid(Mesh)), nlohmann::json{{"primitive", "groundQuad"}}, source);
        if (quad) ground = std::dynamic_pointer_cast<Mesh>(quad.value());
    }
    GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag(kMainCameraTag);
    cameraObject.transform().setPosition({0, 1.5f, -9});
    cameraObject.addComponent<Camera>().setClearFlags(CameraClearFlags::SolidColor);
    auto texture = checker(256);
    // One sphere mesh serves every model that lacks parts, so the fallback is generated once
    // rather than up to 26 times.
    auto fallback = sphere(50, 50);  // 5,000 triangles
    for (int i = 0; i < 26; ++i) {
        GameObject& model = scene.createObject("Model" + std::to_string(i));
        // Lays the models out in rows of nine, centred on x = 0. Model 13 has column 13 % 9 - 4 =
        // 0 and row 1, so it stands at (0, 1.2); model 25 has column 3 and row 2, so it stands at
        // about (3.3, 2.4).
        model.transform().setLocalPosition(
            {static_cast<float>(i % 9 - 4) * 1.1f, static_cast<float>(i / 9) * 1.2f, 0});
        std::vector<std::shared_ptr<Mesh>> parts = characterParts(assets, source, i);
        generated = generated || parts.empty();
        if (parts.empty()) parts.push_back(fallback);
        for (const auto& mesh : parts) {
            GameObject& part = scene.createObject("Part", &model.transform());
            part.addComponent<MeshFilter>().setMesh(mesh);
            // Each part gets a material of its own, although all of them share one texture.
            // Sharing a single material would change the scene being measured, and results could
            // no longer be compared with earlier ones.
            auto material = makeAsset<Material>("Standard");
            material->setMainTexture(texture);
            part.addComponent<MeshRenderer>().setSharedMaterial(material);
            // Only model parts are counted; the shadow quads below are left out of the printed
            // triangle total.
            triangles += mesh->triangleCount();
        }
        if (ground) {
            // As a child of the model, the shadow takes its position from it and needs only its
            // own scale.
            GameObject& shadow = scene.createObject("Shadow", &model.transform());
            shadow.transform().setLocalScale({0.8f, 1, 0.6f});
            shadow.addComponent<MeshFilter>().setMesh(ground);
            shadow.addComponent<MeshRenderer>().setSharedMaterial(makeAsset<Material>("AR/ContactShadow"));
        }
    }
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<ui::RectTransform>();
    canvas.addComponent<ui::Canvas>().setReferenceResolution({1280, 720});
    for (int i = 0; i < 24; ++i) {
        GameObject& item = scene.createObject("Item" + std::to_string(i), &canvas.transform());
        auto& rect = item.addComponent<ui::RectTransform>();
        // Anchors and pivot all at (0, 0) make the position a plain offset between corners. Twelve
        // items fill a row: item 13 is in column 1 of row 1, at (115, 80). The last column ends at
        // 10 + 11 * 105 + 100 = 1265, inside the reference width of 1280.
        rect.setAnchorMin({0, 0});
        rect.setAnchorMax({0, 0});
        rect.setPivot({0, 0});
        rect.setAnchoredPosition(
            {static_cast<float>(10 + (i % 12) * 105), static_cast<float>(10 + (i / 12) * 70)});
        rect.setSizeDelta({100, 60});
        item.addComponent<ui::Image>().setColor({0.9f, 0.5f, 0.3f, 0.9f});
        GameObject& label = scene.createObject("Label", &item.transform());
        auto& labelRect = label.addComponent<ui::RectTransform>();
        // Anchors at opposite corners with no size delta stretch the label over its whole item, so
        // the text is centred in the box whatever size that has.
        labelRect.setAnchorMin({0, 0});
        labelRect.setAnchorMax({1, 1});
        labelRect.setSizeDelta({0, 0});
        auto& text = label.addComponent<ui::Text>();
        text.setText("Character " + std::to_string(i));
        text.setFontSize(16);
        text.setAlignment(ui::TextAnchor::MiddleCenter);
    }
}

// Times of one paced run: the first two are averages over the frames, the last is the largest
// single step-plus-glFinish time, not the largest step alone.
struct PacedFrames {
    double stepMs = 0;      // engine.step alone: the main thread's own work
    double finishedMs = 0;  // with glFinish after it: until the GPU has drawn the frame too
    double worstMs = 0;
};

// `frames` frames at 60 a second; the time of each is measured from its start, and the rest of its
// 1/60 s is slept.
PacedFrames pacedFrames(Engine& engine, int frames) {
    using Clock = std::chrono::steady_clock;
    PacedFrames result;
    // Deadlines are counted from this one starting point, not from the end of each frame. A frame
    // of 20 ms misses its deadline, sleep_until returns at once, and the next frame sleeps less to
    // get back on schedule.
    Clock::time_point next = Clock::now();
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point start = Clock::now();
        // The engine is told that 1/60 s has passed whatever the real time was, so both runs
        // simulate the same steps.
        engine.step(1.0 / 60);
        const Clock::time_point stepped = Clock::now();
        glFinish();
        const Clock::time_point finished = Clock::now();
        const double stepMs = std::chrono::duration<double, std::milli>(stepped - start).count();
        const double finishedMs = std::chrono::duration<double, std::milli>(finished - start).count();
        // Dividing each addend gives the average directly, without a pass at the end. It relies on
        // frames being at least 1, which the operand's range in main ensures.
        result.stepMs += stepMs / frames;
        result.finishedMs += finishedMs / frames;
        result.worstMs = std::max(result.worstMs, finishedMs);
        // 1/60 s rounded to whole microseconds; over 60 frames the schedule drifts by only 20
        // microseconds.
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // The parser writes into these two variables through the references bound below, so the
    // defaults hold unless the command line replaces them.
    bool shadows = false;
    int frames = 120;
    const cli::CommandLine line{
        .program = "brindle_player_frame_bench",
        .usage = {"[--shadows] [FRAMES]"},
        .about =
            "Frame cost of the desktop player at 1280 x 720 over FRAMES frames (default 120), then the\n"
            "same frames while the screen recorder records them.",
        .options = {cli::flag("--shadows", "stand each model on a contact shadow", shadows)},
    };
    const cli::Parsed parsed =
        cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    if (auto wrong = cli::readOperands(line, parsed.operands, {{"FRAMES", cli::integerIn(1, 100000, frames)}},
                                       std::cerr))
        return *wrong;
    // Declared before the player, which is created with a reference to it, so that it is destroyed
    // after the player.
    Engine engine;
    auto created = player::DesktopPlayer::create(engine, {.window = gl::WindowMode::Headless});
    if (!created) {
        std::fprintf(stderr, "no player: %s\n", created.error().message.c_str());
        return 1;
    }
    std::unique_ptr<player::DesktopPlayer> player = std::move(created).value();
    AssetDatabase assets;
    registerBuiltinAssetLoaders(assets);
    FolderAssetSource source(std::string(BRINDLE_BENCH_DATA_PATH) + "/StreamingAssets");
    int triangles = 0;
    bool generated = false;
    engine.scenes().setBuildList({"bench"});
    // The builder captures by reference and runs while loadNow loads the scene. The triangle count
    // and the generated flag therefore have their final values only after that call.
    engine.scenes().setBuilder([&](Scene& scene) {
        buildScene(scene, assets, source, triangles, generated, shadows);
        return true;
    });
    if (!engine.scenes().loadNow("bench")) return 1;
    // This needs the camera that buildScene created, so it has to follow the successful load.
    player->cameraBackgrounds().set(*Camera::main(), checker(640), gl::UvTransform{});

    for (int i = 0; i < 10; ++i) engine.step(1.0 / 60);  // uploads and glyphs out of the way
    // Waits for the GPU work of the warm-up frames, which would otherwise be charged to the first
    // measured frame.
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    // These frames run back to back without pacing, and glFinish completes each before the next
    // begins. The average is thus the full cost of a frame, with no work left queued when the
    // clock is read.
    for (int i = 0; i < frames; ++i) {
        engine.step(1.0 / 60);
        glFinish();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The quad and draw-call figures are those of the last frame drawn, whereas the time is
    // averaged over all measured frames.
    std::printf(
        "renderer: %s\nmodels: 26 (%s), %d triangles%s; interface: %zu quads; draw calls: %d\n"
        "frame: %.2f ms average over %d frames at 1280x720\n",
        player->rendererName().c_str(), generated ? "generated spheres" : "generated characters", triangles,
        shadows ? ", each on a contact shadow" : "", player->lastFrame().interfaceQuads,
        player->lastFrame().drawCalls, ms / frames, frames);

    // Recording, in the same run: the recordings go to a scratch cache folder, removed after.
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "brindle-frame-bench";
    // The file service is replaced before any recording is created, so that the recordings end up
    // in the scratch folder and not among a user's files.
    engine.services().setFiles(std::make_unique<FileSystem>(DataFolders{"", "", cache.string(), ""}));
    engine.services().setRecorder(std::make_unique<recording::DesktopScreenRecorder>(engine, *player));
    ScreenRecorder& recorder = ScreenRecorder::current();
    // The recorder service is already installed but nothing is being recorded yet. The difference
    // between this run and the later one is therefore the cost of recording itself, not of having
    // a recorder.
    const PacedFrames plain = pacedFrames(engine, frames);
    auto recording = recorder.createMp4Recorder({.width = 1280,
                                                 .height = 720,
                                                 .sampleRate = 48000,
                                                 .channelCount = 2,
                                                 .videoBitRate = 5909760,
                                                 .keyFrameInterval = 3});
    if (!recording) {
        std::fprintf(stderr, "no recorder: %s\n", recording.error().message.c_str());
        return 1;
    }
    // Both inputs share one clock, which puts pictures and sound on the same timeline.
    auto clock = std::make_shared<const RealtimeClock>();
    auto pictures = recorder.createCameraInput(recording.value(), clock, {});
    auto sound = recorder.createAudioInput(recording.value(), clock, {});
    if (!pictures || !sound) return 1;
    const PacedFrames recorded = pacedFrames(engine, frames);
    // The inputs are released before the recording is finished, so that nothing more is fed to it
    // while the file is being completed.
    sound.value().reset();
    pictures.value().reset();
    // The wait keeps stepping the engine until the result is there. It lies outside both paced
    // runs, so completing the file does not enter the printed times.
    Async<Result<std::string>> finished = recording.value()->finishWriting();
    while (!finished.isDone()) engine.step(1.0 / 60);
    // The added cost is the difference of the two averages; for the worst frame no difference is
    // given, as it is a single sample from each run. If finishing failed, the error message is
    // printed where the file's path would stand.
    std::printf(
        "paced at 60 fps, %d frames each, main thread per frame (step / step + glFinish / worst):\n"
        "  not recording: %.2f / %.2f / %.2f ms\n"
        "  recording:     %.2f / %.2f / %.2f ms (%s)\n"
        "  added:         %.2f / %.2f ms\n",
        frames, plain.stepMs, plain.finishedMs, plain.worstMs, recorded.stepMs, recorded.finishedMs,
        recorded.worstMs,
        finished.value() ? finished.value().value().c_str() : finished.value().error().message.c_str(),
        recorded.stepMs - plain.stepMs, recorded.finishedMs - plain.finishedMs);
    // The recorder was built with references to the engine and the player, so it is removed while
    // both still exist, and before its folder is deleted.
    engine.services().setRecorder(nullptr);
    std::filesystem::remove_all(cache);
    return 0;
}
