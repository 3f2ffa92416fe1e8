// Owning handles for cairo objects, and PNG encoding/decoding through memory so every write goes
// through the atomic file writer.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/result.hpp"

namespace brindle::content {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextHandle = std::unique_ptr<cairo_t, ContextDeleter>;

// An opaque RGB image surface (CAIRO_FORMAT_RGB24) filled with white.
SurfaceHandle makeWhiteImage(int width, int height);

Result<std::vector<std::uint8_t>> encodePng(cairo_surface_t* surface);
Status<> writePng(const std::filesystem::path& path, cairo_surface_t* surface);
// Writes tightly packed RGB rows (top row first) as a PNG.
Status<> writeRgbPng(const std::filesystem::path& path, int width, int height,
                     const std::vector<std::uint8_t>& rgb);

// Reads a PNG file into an image surface; fails on anything that is not a readable PNG.
Result<SurfaceHandle> readPng(const std::filesystem::path& path);

}  // namespace brindle::content
