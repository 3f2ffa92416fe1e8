// brindle: the AR picture book.
//
//   brindle [options]              run the application (a window, or headless without a display)
//   brindle play SCRIPT [options]  run scenes headless from a scenario script
// `brindle --help` lists the options (app_options.cpp holds their table).
#include <iostream>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/application.hpp"
#include "app/malloc_arenas.hpp"
#include "app/scenario_runner.hpp"
#include "app/stop_signal.hpp"
#include "base/log.hpp"
#include "platform/file_system.hpp"
#include "vision/opencv_log.hpp"

namespace {

// A recording the run could not write is the run's failure: one line, exit 1.
int finishRecordings(brindle::Application& app, const char* program) {
    if (brindle::Status<> written = app.finishRecordings(); !written) {
        std::cerr << program << ": " << written.error().message << "\n";
        return 1;
    }
    return 0;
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
    return finishRecordings(app, "brindle play");
}

}  // namespace

int main(int argc, char** argv) {
    brindle::limitMallocArenas();
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool play = !args.empty() && args[0] == "play";
    if (play) args.erase(args.begin());
    brindle::AppOptions options;
    const brindle::cli::CommandLine line = brindle::appCommandLine(options);
    const brindle::cli::Parsed parsed = brindle::cli::parse(line, args, std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    brindle::completeAppOptions(options);

    brindle::installStopSignalHandlers();
    brindle::setLogSink(brindle::writeTimedLogLineToStderr);
    brindle::vision::silenceOpenCvLog();
    if (play) {
        if (parsed.operands.size() != 1)
            return brindle::cli::usageError(line, "play takes one scenario script", std::cerr);
        // Scripts step the virtual clock; what they draw stays offscreen.
        options.display = brindle::gl::WindowMode::Headless;
        // Scripts find and lose targets themselves unless they name a camera; with one, the
        // camera runs in step with the frames so a run repeats exactly.
        if (!options.cameraGiven) options.camera = "none";
        options.trackingLockstep = true;
        return runScenario(parsed.operands[0], options);
    }
    if (!parsed.operands.empty())
        return brindle::cli::usageError(line, "unexpected argument '" + parsed.operands[0] + "'", std::cerr);
    brindle::Application app(options);
    if (!app.start()) return 1;
    const int ran = app.run();
    const int finished = finishRecordings(app, "brindle");
    return ran != 0 ? ran : finished;
}
