// brindle-content-gen: makes the generated content (see content_build.hpp) and previews of it.
//
//   brindle-content-gen build --source DIR --out DIR [--jobs N] [--no-voices]
//   brindle-content-gen preview --out DIR [--source DIR] [--assets DIR] [--character N]
#include <cstdio>
#include <cstring>
#include <string>

#include "content_gen/content_build.hpp"
#include "content_gen/preview.hpp"

namespace {

void printUsage() {
    std::fprintf(
        stderr,
        "usage: brindle-content-gen build --source DIR --out DIR [--jobs N] [--no-voices]\n"
        "       brindle-content-gen preview --out DIR [--source DIR] [--assets DIR] [--character N]\n");
}

bool parseCount(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brindle::content;
    if (argc < 2) {
        printUsage();
        return 2;
    }
    const std::string command = argv[1];
    BuildOptions build;
    PreviewOptions preview;
#ifdef BRINDLE_CONTENT_SOURCE_DIR
    build.sourceFolder = preview.sourceFolder = BRINDLE_CONTENT_SOURCE_DIR;
#endif
#ifdef BRINDLE_STREAMING_ASSETS_DIR
    preview.streamingAssets = BRINDLE_STREAMING_ASSETS_DIR;
#endif
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        int count = 0;
        if (option == "--source" && hasValue) {
            build.sourceFolder = preview.sourceFolder = argv[++i];
        } else if (option == "--out" && hasValue) {
            build.outputFolder = preview.outputFolder = argv[++i];
        } else if (option == "--assets" && hasValue) {
            preview.streamingAssets = argv[++i];
        } else if (option == "--jobs" && hasValue && parseCount(argv[i + 1], 1, 256, count)) {
            build.threads = static_cast<unsigned>(count);
            ++i;
        } else if (option == "--character" && hasValue && parseCount(argv[i + 1], 0, 1000, count)) {
            preview.character = count;
            ++i;
        } else if (option == "--no-voices") {
            build.voices = false;
        } else {
            std::fprintf(stderr, "brindle-content-gen: unknown or incomplete option \"%s\"\n",
                         option.c_str());
            printUsage();
            return 2;
        }
    }
    if (build.outputFolder.empty() || build.sourceFolder.empty()) {
        printUsage();
        return 2;
    }
    brindle::Status<> status;
    if (command == "build") {
        status = buildContent(build);
    } else if (command == "preview") {
        status = writePreviews(preview);
    } else {
        printUsage();
        return 2;
    }
    if (!status.ok()) {
        std::fprintf(stderr, "brindle-content-gen %s failed: %s\n", command.c_str(),
                     status.error().message.c_str());
        return 1;
    }
    return 0;
}
