// brindle-vision: checks target pictures and replays camera sequences through the tracker.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.hpp"

namespace {

void printUsage() {
    std::puts(
        "usage:\n"
        "  brindle-vision database STREAMING_ASSETS\n"
        "      describe the content's cards and pages and write the target database file the\n"
        "      application reads at start (the content build runs this)\n"
        "  brindle-vision rate IMAGE... [--width-m W]\n"
        "      rate pictures as image targets; exits 1 when one fails\n"
        "  brindle-vision replay [--scenario NAME | --video PATH | --folder PATH] [--target IMAGE --width-m "
        "W]...\n"
        "                        [--naive] [--size WxH] [--frames N]\n"
        "      run a sequence through the tracker and print found frames, corner errors and timings;\n"
        "      virtual-desk scenarios use the procedural card and page set (--list shows them)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage();
        return 2;
    }
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    if (command == "database") return brindle::vision::tool::databaseCommand(arguments);
    if (command == "rate") return brindle::vision::tool::rateCommand(arguments);
    if (command == "replay") return brindle::vision::tool::replayCommand(arguments);
    printUsage();
    return command == "--help" || command == "-h" ? 0 : 2;
}
