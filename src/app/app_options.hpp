// What `brindle` and `brindle play` run with, and the command line that sets it: one table row
// per option (appCommandLine), which both reads the arguments and prints `brindle --help`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/command_line/command_line.hpp"
#include "base/result.hpp"
#include "desktop/backends/gl/gl_window.hpp"

namespace brindle {

struct AppOptions {
    std::string persistentFolder;  // default $XDG_DATA_HOME/brindle
    std::string cacheFolder;       // default $XDG_CACHE_HOME/brindle
    std::string dataPath;          // the folder holding StreamingAssets/
    std::string contentServer = "http://127.0.0.1:8787";
    std::string firstScene;  // default: build position 0
    double frameStep = 1.0 / 60.0;
    std::optional<double> runSeconds;  // headless: stop after this much scene time
    bool inMemorySettings = false;
    // The tracking camera: "virtual" (the virtual desk), "virtual:<sequence>", "device:N",
    // "file:PATH", "folder:PATH", or "none".
    std::string camera = "virtual";
    bool cameraGiven = false;
    // One camera frame per engine frame on the main thread, so scripted runs repeat exactly.
    bool trackingLockstep = false;
    // Automatic: a window when $DISPLAY or $WAYLAND_DISPLAY is set, else headless (offscreen).
    gl::WindowMode display = gl::WindowMode::Automatic;
    // The window's size when it opens (headless: the screen's size for the whole run).
    int width = 1280;
    int height = 720;
    std::string audioOut;  // a WAV file recording everything played, written at the end
};

// The table of `brindle`'s options, writing into `options`, which must outlive it.
cli::CommandLine appCommandLine(AppOptions& options);
// Fills the folders the command line left empty from the environment (XDG_DATA_HOME,
// XDG_CACHE_HOME, BRINDLE_APP_DATA) and the build's defaults.
void completeAppOptions(AppOptions& options);

// Reads the command line after the subcommand into `options` (then completes it), the arguments
// that are not options into `rest`; an error for a bad option or value, and for --help and
// --version, which only `brindle` itself answers.
Status<> parseAppOptions(const std::vector<std::string>& args, AppOptions& options,
                         std::vector<std::string>& rest);

}  // namespace brindle
