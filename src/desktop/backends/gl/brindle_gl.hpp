// brindle_gl: the desktop window, its OpenGL 3.3 core context and a small forward renderer.
//
// What it is for: showing the engine's scenes on Linux, in a window or headless, and reading
// the pictures back (render textures, screenshots, recordings). It knows nothing of scenes,
// objects or components: the engine binding translates those into plain data each frame.
//
// What it does not do: load image or model files, shape text, animate, or own a scene graph.
// Textures arrive as pixels, meshes as vertex arrays, glyphs as a one-channel atlas.
//
// How to use it, in this order:
//   1. GlWindow::open(desc)           a window, or an offscreen one when there is no display
//   2. GlContext::create(window)      the GL context; setVsync() as wanted
//   3. GpuDevice::create()            resources by handle; the named shaders are registered
//   4. Renderer renderer(device)
//   each frame:
//   5. window.pollEvents()            SDL events for input code; size and focus are tracked
//   6. fill a FrameDescription        cameras, items, interface quads, screen read-backs
//   7. renderer.render(frame)         returns the read-back pictures (before the swap)
//   8. context.swap()
//   at exit: renderer, device, context, window, destroyed in that order (reverse of making).
//
// Conventions: matrices are column-major, cameras use OpenGL's view (looking down -z) and clip
// space; texture rows are in texture order (row 0 at v = 0, the bottom); screen pictures and
// interface rectangles count from the top-left; viewports from the bottom-left.
#pragma once

#include "desktop/backends/gl/async_screen_reader.hpp"
#include "desktop/backends/gl/frame_description.hpp"
#include "desktop/backends/gl/gl_context.hpp"
#include "desktop/backends/gl/gl_window.hpp"
#include "desktop/backends/gl/gpu_device.hpp"
#include "desktop/backends/gl/png_writer.hpp"
#include "desktop/backends/gl/renderer.hpp"
#include "desktop/backends/gl/screen_readback.hpp"
#include "desktop/backends/gl/screenshot.hpp"
