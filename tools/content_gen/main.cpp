// brindle-content-gen: makes the generated content (see content_build.hpp) and previews of it.
//
//   brindle-content-gen build --source DIR --out DIR [--jobs N] [--no-voices]
//   brindle-content-gen preview --out DIR [--source DIR] [--assets DIR] [--character N]
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "base/command_line/command_line.hpp"
#include "content_gen/content_build.hpp"
#include "content_gen/preview.hpp"

// The option readers store into both `build` and `preview` while parsing, before the command word
// is looked at, so options may come before or after the command. It returns 0 on success and 1
// when the chosen command fails; mistakes in the command line return what cli::usageError gives.
int main(int argc, char** argv) {
    using namespace brindle;
    using namespace brindle::content;
    BuildOptions build;
    PreviewOptions preview;
#ifdef BRINDLE_CONTENT_SOURCE_DIR
    // The defaults go in before cli::parse runs, so a folder given on the command line replaces
    // them.
    build.sourceFolder = preview.sourceFolder = BRINDLE_CONTENT_SOURCE_DIR;
#endif
#ifdef BRINDLE_STREAMING_ASSETS_DIR
    preview.streamingAssets = BRINDLE_STREAMING_ASSETS_DIR;
#endif
    // Stays 0 when --jobs is absent; the reader takes 1 to 256, so a typed number cannot be
    // mistaken for that.
    int jobs = 0;
    // Makes a reader that stores one folder in one or two places. The reader outlives this call,
    // so `second` is captured by value, while `first` leads on to the caller's own field, which
    // must last until parsing ends.
    const auto folder = [](std::filesystem::path& first, std::filesystem::path* second) -> cli::ValueReader {
        return [&first, second](const std::string& text) -> Status<> {
            if (text.empty()) return Error{"takes a folder"};
            first = text;
            if (second != nullptr) *second = text;
            return {};
        };
    };
    const cli::CommandLine line{
        .program = "brindle-content-gen",
        .usage = {"build --source DIR --out DIR [--jobs N] [--no-voices]",
                  "preview --out DIR [--source DIR] [--assets DIR] [--character N]"},
        .about =
            "build writes the generated content (models, cards, pages, voices, language files) under\n"
            "the output folder; preview draws one character's model and pictures for a look.",
        .options =
            {
                cli::value("--source", "DIR", "the content sources (default: the source tree's content/)",
                           folder(build.sourceFolder, &preview.sourceFolder)),
                cli::value("--out", "DIR", "the folder written (required)",
                           folder(build.outputFolder, &preview.outputFolder)),
                cli::value("--assets", "DIR",
                           "preview: the generated StreamingAssets read (default: the build's)",
                           folder(preview.streamingAssets, nullptr)),
                cli::value("--jobs", "N", "build: worker threads (default: one per hardware thread)",
                           cli::integerIn(1, 256, jobs)),
                cli::value("--character", "N", "preview: the character's number (default 0)",
                           cli::integerIn(0, 1000, preview.character)),
                cli::flag("--no-voices", "build: skip the speech clips (quicker when working on pictures)",
                          [&build]() -> Status<> {
                              build.voices = false;
                              return {};
                          }),
            },
    };
    const cli::Parsed parsed =
        cli::parse(line, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    // A set exit code means the run ends here, before any folder is written.
    if (parsed.exitCode) return *parsed.exitCode;
    build.threads = static_cast<unsigned>(jobs);
    if (parsed.operands.size() != 1)
        return cli::usageError(line, "give one command, build or preview", std::cerr);
    const std::string& command = parsed.operands[0];
    // Checking the build's fields serves both commands, because --out and --source store the same
    // folder in `preview` as well.
    if (build.outputFolder.empty() || build.sourceFolder.empty())
        return cli::usageError(line, "--out DIR is required", std::cerr);
    Status<> status;
    if (command == "build") {
        // Both commands report through the same Status, so one failure path below prints the
        // message for either.
        status = buildContent(build);
    } else if (command == "preview") {
        status = writePreviews(preview);
    } else {
        return cli::usageError(line, "unknown command '" + command + "'; the commands are build and preview",
                               std::cerr);
    }
    if (!status.ok()) {
        std::fprintf(stderr, "brindle-content-gen %s failed: %s\n", command.c_str(),
                     status.error().message.c_str());
        return 1;
    }
    return 0;
}
