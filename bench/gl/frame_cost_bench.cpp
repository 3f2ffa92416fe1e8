// Frame cost of a busy AR view at 1280x720: the live camera picture (uploaded every frame, as a
// webcam delivers it), 26 textured models of about 5,000 triangles, and 50 interface quads of
// which half are text. Prints the median and 90th percentile milliseconds per frame over 100
// frames, each finished on the GPU before its clock stops.
//
// Run headless: SDL_VIDEODRIVER=offscreen ./brindle_gl_frame_bench (Mesa llvmpipe without a GPU).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "base/command_line/command_line.hpp"
#include "desktop/backends/gl/gl_context.hpp"
#include "desktop/backends/gl/gl_window.hpp"
#include "desktop/backends/gl/gpu_device.hpp"
#include "desktop/backends/gl/renderer.hpp"

namespace {

using namespace brindle;
using namespace brindle::gl;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kModels = 26;
constexpr int kUiQuads = 50;
constexpr int kWarmUpFrames = 10, kMeasuredFrames = 100;
constexpr int kCameraWidth = 640, kCameraHeight = 480;

// A UV sphere of rings x segments quads: 50 x 50 gives 4,900 triangles.
MeshData sphere(int rings, int segments) {
    // Both counts must be at least 1, since each is a divisor. The loops run one step past the
    // last quad, so 50 x 50 gives 51 x 51 = 2,601 vertices. The last column repeats the positions
    // of the first but carries u = 1; sharing them would squeeze the whole texture backwards into
    // the closing quad.
    MeshData data;
    for (int ring = 0; ring <= rings; ++ring) {
        const float v = static_cast<float>(ring) / static_cast<float>(rings);
        const float polar = v * kPi;
        for (int segment = 0; segment <= segments; ++segment) {
            const float u = static_cast<float>(segment) / static_cast<float>(segments);
            const float azimuth = u * 2 * kPi;
            const Vec3 normal{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                              std::sin(polar) * std::sin(azimuth)};
            data.positions.push_back(normal * 0.5f);
            data.normals.push_back(normal);
            data.uvs.push_back({u, 1 - v});
        }
    }
    // Vertices lie row by row, segments + 1 to a row: with 50 segments, at(2, 3) is 2 x 51 + 3 =
    // 105.
    const auto at = [segments](int ring, int segment) {
        return static_cast<uint32_t>(ring * (segments + 1) + segment);
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            // A quad splits into two triangles, but the rows touching the poles keep one. On ring
            // 0 both upper corners meet at the pole, on the last ring both lower ones do, so the
            // omitted triangle would have no area.
            if (ring != 0)
                data.indices.insert(data.indices.end(),
                                    {at(ring, segment), at(ring, segment + 1), at(ring + 1, segment)});
            if (ring != rings - 1)
                data.indices.insert(data.indices.end(), {at(ring, segment + 1), at(ring + 1, segment + 1),
                                                         at(ring + 1, segment)});
        }
    }
    return data;
}

// Returns size x size pixels of four bytes, row by row. cell must not be zero; where it does not
// divide size, the last cell is cut, so 256 with cells of 17 ends in a strip one pixel wide.
std::vector<uint8_t> checker(int size, int cell, uint8_t tint) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            pixels.insert(pixels.end(),
                          {dark ? tint : uint8_t{230}, dark ? uint8_t{60} : uint8_t{200}, uint8_t{120}, 255});
        }
    }
    return pixels;
}

// Moves the value out of a setup result, or names the failed step on stderr and ends the process
// with status 1. std::exit does not unwind, so the locals of main are not destroyed on that path.
template <class T>
T orExit(Result<T> result, const char* what) {
    if (!result) {
        std::fprintf(stderr, "%s: %s\n", what, result.error().message.c_str());
        std::exit(1);
    }
    return std::move(result).value();
}

}  // namespace

int main(int argc, char** argv) {
    const brindle::cli::CommandLine line{
        .program = "brindle_gl_frame_bench",
        .usage = {""},  // no arguments
        .about =
            "Frame cost of a busy AR view at 1280x720 on the GL backend: the median and 90th percentile\n"
            "milliseconds per frame over 100 frames. Headless: SDL_VIDEODRIVER=offscreen.",
    };
    const brindle::cli::Parsed parsed =
        brindle::cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    if (auto wrong = brindle::cli::readOperands(line, parsed.operands, {}, std::cerr)) return *wrong;
    auto window =
        orExit(GlWindow::open({.title = "frame bench", .width = kWidth, .height = kHeight}), "window");
    auto context = orExit(GlContext::create(*window), "context");
    // Waiting for the display inside swap would count as frame cost.
    context->setVsync(false);
    auto device = orExit(GpuDevice::create(), "device");
    Renderer renderer(*device);
    std::printf("%s, %s, %dx%d\n", context->renderer().c_str(), window->headless() ? "headless" : "windowed",
                window->drawableWidth(), window->drawableHeight());

    const MeshData model = sphere(50, 50);
    FrameDescription frame{.screenWidth = window->drawableWidth(), .screenHeight = window->drawableHeight()};
    // Each model gets its own mesh and texture, although the geometry is the same for all. The
    // tint stays within a byte, as 25 x 9 = 225.
    for (int i = 0; i < kModels; ++i) {
        const MeshHandle mesh = orExit(device->createMesh(model), "mesh");
        const std::vector<uint8_t> pixels = checker(256, 16 + i, static_cast<uint8_t>(i * 9));
        const TextureHandle texture =
            orExit(device->createTexture({.width = 256, .height = 256, .pixels = pixels}), "texture");
        // Two rows of 13: models 0 and 13 both get x = -6, which the factor 0.9 below turns into
        // -5.4.
        const float x = static_cast<float>(i % 13) - 6.0f, y = i < 13 ? 0.8f : -0.8f;
        frame.items.push_back({.mesh = mesh,
                               .shader = i % 2 == 0 ? "Standard" : "dobelSided",
                               .properties = {.textures = {{"_MainTex", texture}}},
                               .model = Mat4::translate({x * 0.9f, y, -8})});
    }
    // Three bytes per pixel for Rgb8, 921,600 in all. The texture starts without pixels; the frame
    // loop uploads this buffer before it renders.
    std::vector<uint8_t> cameraPixels(static_cast<size_t>(kCameraWidth * kCameraHeight * 3), 90);
    const TextureHandle cameraImage =
        orExit(device->createTexture(
                   {.width = kCameraWidth, .height = kCameraHeight, .format = TextureFormat::Rgb8}),
               "camera");
    std::vector<uint8_t> glyphs(256 * 256, 200);
    const TextureHandle atlas = orExit(
        device->createTexture({.width = 256, .height = 256, .format = TextureFormat::R8, .pixels = glyphs}),
        "atlas");
    // Ten quads to a row, with i / 10 an integer division. Quad 49 starts at x = 1100, y = 260, so
    // the grid ends at 1200, 300, inside the window.
    for (int i = 0; i < kUiQuads; ++i) {
        const bool text = i % 2 == 1;
        frame.ui.push_back({.rect = {20.0f + static_cast<float>(i % 10) * 120,
                                     20.0f + static_cast<float>(i / 10) * 60, 100, 40},
                            .texture = text ? atlas : TextureHandle{},
                            .color = {1, 1, 1, text ? 1.0f : 0.6f},
                            .uv = {0, 0, 0.1f, 0.1f},
                            .glyphAtlas = text});
    }
    frame.cameras = {{.view = Mat4::identity(),
                      .projection = Mat4::perspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, 50),
                      .cameraImage = {.texture = cameraImage}}};

    std::vector<double> milliseconds;
    for (int n = 0; n < kWarmUpFrames + kMeasuredFrames; ++n) {
        const auto start = std::chrono::steady_clock::now();
        window->pollEvents();
        // The fill is part of the timed span. n reaches 109 at most, so it fits a byte and the
        // picture changes every frame.
        std::fill(cameraPixels.begin(), cameraPixels.end(), static_cast<uint8_t>(n));
        (void)device->updateTexture(cameraImage, cameraPixels);
        // This replaces the matrix from the setup before the first render, so a change of layout
        // has to be made here as well.
        for (size_t i = 0; i < frame.items.size(); ++i) {
            const float angle = static_cast<float>(n) * 2 + static_cast<float>(i) * 10;
            const Mat4 place =
                Mat4::translate({(static_cast<float>(i % 13) - 6.0f) * 0.9f, i < 13 ? 0.8f : -0.8f, -8});
            frame.items[i].model = place * Mat4::rotate(Quat::angleAxis(angle, {0, 1, 0}));
        }
        renderer.render(frame);
        context->swap();
        // Blocks until the GPU has finished the frame; otherwise the clock could stop while
        // commands are still queued.
        glFinish();
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        if (n >= kWarmUpFrames) milliseconds.push_back(spent.count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    // With 100 sorted samples these are indices 50 and 90, the 51st and 91st smallest. There must
    // be at least one measured frame, or both would read past the end.
    const double median = milliseconds[milliseconds.size() / 2];
    const double p90 = milliseconds[milliseconds.size() * 9 / 10];
    std::printf(
        "frame: median %.2f ms, p90 %.2f ms over %d frames (%d models x %zu triangles, %d ui quads)\n",
        median, p90, kMeasuredFrames, kModels, model.indices.size() / 3, kUiQuads);
    return 0;
}
