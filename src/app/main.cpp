// brindle: the AR picture book.
//
//   brindle [options]              run the application (a window, or headless without a display)
//   brindle play SCRIPT [options]  run scenes headless from a scenario script
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "app/scenario_runner.hpp"
#include "app/stop_signal.hpp"
#include "base/log.hpp"
#include "platform/file_system.hpp"

namespace {

void printUsage() {
    std::cout << "usage: brindle [options]\n"
                 "       brindle play SCRIPT [options]\n\n"
                 "options:\n"
              << brindle::appOptionsHelp();
}

int runScenario(const std::string& script, const brindle::AppOptions& options) {
    auto text = brindle::FileSystem::readText(script);
    if (!text) {
        std::cerr << "brindle play: cannot read " << script << "\n";
        return 2;
    }
    nlohmann::json commands;
    std::string error;
    if (!brindle::ScenarioRunner::parseScript(*text, commands, error)) {
        std::cerr << "brindle play: " << script << ": " << error << "\n";
        return 2;
    }
    brindle::Application app(options);
    if (!app.start()) return 1;
    brindle::ScenarioRunner runner(app, std::cout);
    if (!runner.run(commands, error)) {
        std::cerr << "brindle play: " << script << ": " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    brindle::installStopSignalHandlers();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        printUsage();
        return 0;
    }
    bool play = !args.empty() && args[0] == "play";
    if (play) args.erase(args.begin());
    brindle::AppOptions options;
    std::vector<std::string> rest;
    if (brindle::Status<> parsed = brindle::parseAppOptions(args, options, rest); !parsed) {
        std::cerr << "brindle: " << parsed.error().message << "\n";
        printUsage();
        return 2;
    }
    if (play) {
        if (rest.size() != 1) {
            std::cerr << "brindle play: give one scenario script\n";
            return 2;
        }
        // Scripts step the virtual clock; what they draw stays offscreen.
        options.display = brindle::gl::WindowMode::Headless;
        // Scripts find and lose targets themselves unless they name a camera; with one, the
        // camera runs in step with the frames so a run repeats exactly.
        if (!options.cameraGiven) options.camera = "none";
        options.trackingLockstep = true;
        return runScenario(rest[0], options);
    }
    if (!rest.empty()) {
        std::cerr << "brindle: unexpected argument '" << rest[0] << "'\n";
        return 2;
    }
    brindle::Application app(options);
    if (!app.start()) return 1;
    return app.run();
}
