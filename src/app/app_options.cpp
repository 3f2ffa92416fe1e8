/*
 * Turns command-line arguments and the environment into an AppOptions. The option table holds
 * setters that check a value and write it straight into the options; parsing runs them, and the
 * completing step then fills the folders still empty. That order is what lets an argument win over
 * an environment variable, and a variable over a built-in default.
 */
#include "app/app_options.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/app_data_folder.hpp"
#include "desktop/bindings/tracking/camera_option.hpp"
#include "desktop/bindings/tracking/desk_sequences.hpp"

#ifndef BRINDLE_DEFAULT_DATA_PATH
// Used when the build defines no path: data is then looked for in the working directory.
#define BRINDLE_DEFAULT_DATA_PATH "."
#endif

namespace brindle {

namespace {

// A variable that is set but empty counts as unset, so the fallback is used for both.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

bool displayExists() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// Ignores case, so "take.WAV" passes. The cast to unsigned char is needed because tolower is
// undefined for negative char values.
bool endsWithWav(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".wav";
}

constexpr const char* kCameraForms = "virtual, virtual:SEQUENCE, device:N, file:PATH, folder:PATH or none";

}  // namespace

// The setters keep a reference to `o`, so the table must not be used after it is gone. The help
// text for --content-server is built here from the value `o` holds now, so it shows the default
// only while `o` has not been changed.
cli::CommandLine appCommandLine(AppOptions& o) {
    using cli::flag;
    using cli::value;
    return {
        .program = "brindle",
        .usage = {"[options]", "play SCRIPT [options]"},
        .about =
            "Runs the AR picture book: in a window when a display exists, else headless (offscreen).\n"
            "`play` runs scenes headless from a scenario script, on the virtual 1/60 s clock.",
        .options =
            {
                value("--data", "DIR", "persistent data folder (default $XDG_DATA_HOME/brindle)",
                      cli::into(o.persistentFolder)),
                value("--cache", "DIR", "temporary cache folder (default $XDG_CACHE_HOME/brindle)",
                      cli::into(o.cacheFolder)),
                value("--app-data", "DIR",
                      "folder holding StreamingAssets/ (default: ../share/brindle beside the\n"
                      "executable when installed, else the build tree)",
                      cli::into(o.dataPath)),
                value(
                    "--content-server", "URL",
                    "address of the signed-URL service and content store\n(default " + o.contentServer + ")",
                    [&o](const std::string& v) -> Status<> {
                        if (!cli::isHttpUrl(v, true))
                            return Error{"takes http://HOST[:PORT][/PATH] or https://HOST[:PORT][/PATH]"};
                        o.contentServer = v;
                        return {};
                    }),
                value("--scene", "NAME", "first scene (default: build position 0)", cli::into(o.firstScene)),
                value(
                    "--camera", "SOURCE",
                    "the tracking camera (default virtual): virtual, virtual:SEQUENCE,\ndevice:N, file:PATH, "
                    "folder:PATH or none",
                    [&o](const std::string& v) -> Status<> {
                        // "none" is accepted before the camera parser is asked. A refused value
                        // that starts with "virtual:" has the right form but an unusable sequence,
                        // so its error lists the sequence names instead of the forms.
                        if (v != "none" && !tracking::parseCameraOption(v)) {
                            if (v.starts_with("virtual:"))
                                return Error{"takes virtual:SEQUENCE with a SEQUENCE of " +
                                             tracking::deskSequenceNames()};
                            return Error{std::string("takes ") + kCameraForms};
                        }
                        o.camera = v;
                        // Tells an explicit choice from a value set in code; Application reports a
                        // missing camera only when "none" was asked for here.
                        o.cameraGiven = true;
                        return {};
                    }),
                value("--seconds", "S", "headless: stop after S seconds of scene time",
                      [&o](const std::string& v) -> Status<> {
                          // Read into a local first, so a refused value leaves runSeconds unset,
                          // which means no time limit.
                          double seconds = 0;
                          if (Status<> read = cli::numberIn(0, 1e9, seconds)(v); !read) return read;
                          o.runSeconds = seconds;
                          return {};
                      }),
                flag("--memory-settings", "keep settings in memory only", o.inMemorySettings),
                value("--size", "WxH", "the window's (or headless screen's) size (default 1280x720)",
                      [&o](const std::string& v) -> Status<> {
                          int w = 0, h = 0;
                          char trailing = 0;
                          // The extra %c catches trailing text: "1280x720" converts two items and
                          // passes, "1280x720p" converts three and "1280" only one, so both are
                          // refused.
                          if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &trailing) != 2 || w < 16 || h < 16 ||
                              w > 8192 || h > 8192)
                              return Error{"takes WIDTHxHEIGHT in pixels, 16 to 8192 each"};
                          o.width = w;
                          o.height = h;
                          return {};
                      }),
                flag("--window", "open a window (default: when a display exists)",
                     [&o]() -> Status<> {
                         // Checked while the arguments are read, so the run ends with a message
                         // about the variables before any window is tried.
                         if (!displayExists())
                             return Error{
                                 "needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set "
                                 "(leave it out, or give --headless)"};
                         o.display = gl::WindowMode::Windowed;
                         return {};
                     }),
                value("--audio-out", "FILE.wav", "record everything played into FILE.wav, written at the end",
                      [&o](const std::string& v) -> Status<> {
                          // Refused now rather than after a whole run recorded for nothing.
                          const std::filesystem::path file(v);
                          // A bare "take.wav" has no parent path, and an empty path is not a
                          // directory, so the current folder stands in for it.
                          const std::filesystem::path folder =
                              file.has_parent_path() ? file.parent_path() : ".";
                          std::error_code error;
                          // "out/.wav" has the right ending but no name before it, so it is
                          // refused too. With the error code, a folder that cannot be examined
                          // counts as missing instead of throwing.
                          if (!endsWithWav(v) || file.filename() == ".wav" ||
                              !std::filesystem::is_directory(folder, error))
                              return Error{"takes FILE.wav in a folder that exists"};
                          o.audioOut = v;
                          return {};
                      }),
                flag("--headless", "draw offscreen, on the virtual 1/60 s clock",
                     [&o]() -> Status<> {
                         o.display = gl::WindowMode::Headless;
                         return {};
                     }),
            },
        .more =
            "environment:\n"
            "  BRINDLE_ACCESS_KEY     the content server's access key (default: the development key)\n"
            "  BRINDLE_APP_DATA       the folder holding StreamingAssets/, when --app-data is not given",
    };
}

// Only empty fields are filled, so this must run after parsing. With HOME=/home/user and no XDG
// variables, the folders become /home/user/.local/share/brindle and /home/user/.cache/brindle;
// without HOME they start from the working directory.
void completeAppOptions(AppOptions& o) {
    const std::string home = envOr("HOME", ".");
    if (o.persistentFolder.empty())
        o.persistentFolder = envOr("XDG_DATA_HOME", home + "/.local/share") + "/brindle";
    if (o.cacheFolder.empty()) o.cacheFolder = envOr("XDG_CACHE_HOME", home + "/.cache") + "/brindle";
    // The order is --app-data, then BRINDLE_APP_DATA, then the installed folder, then the build's
    // path.
    if (o.dataPath.empty())
        o.dataPath =
            envOr("BRINDLE_APP_DATA", defaultAppDataFolder(executableFolder(), BRINDLE_DEFAULT_DATA_PATH));
}

Status<> parseAppOptions(const std::vector<std::string>& args, AppOptions& options,
                         std::vector<std::string>& rest) {
    std::ostringstream out, err;
    // Both streams are local, so nothing the parser writes reaches the terminal; only the error
    // text is passed on, through the returned Error.
    cli::Parsed parsed = cli::parse(appCommandLine(options), args, out, err);
    if (parsed.exitCode) {
        // An exit code of 0 is still an error to this caller, which expects a run to follow.
        // Nothing useful is in `err` then, so a fixed message is given.
        std::string message = *parsed.exitCode == 0 ? "--help and --version end the run" : err.str();
        if (message.ends_with('\n')) message.pop_back();
        return Error{message};
    }
    // Reached only when parsing set no exit code; on an error `rest` stays untouched and no folder
    // is completed.
    rest = std::move(parsed.operands);
    completeAppOptions(options);
    return {};
}

}  // namespace brindle
