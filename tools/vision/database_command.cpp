/*
 * Runs the `database` subcommand: it takes one folder, has the tracking library write the target
 * database for it, and reports the file's path and the time taken. The help text and the run share
 * one command table, so the two can't drift apart.
 */
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "commands.hpp"
#include "desktop/bindings/tracking/content_database.hpp"

namespace brindle::vision::tool {
namespace {

cli::CommandLine databaseCommandLine() {
    return {
        .program = "brindle-vision database",
        .usage = {"STREAMING_ASSETS"},
        .about =
            "describe the content's cards and pages and write the target database file the\n"
            "application reads at start (the content build runs this)",
    };
}

}  // namespace

std::string databaseHelp() {
    return commandSection(databaseCommandLine());
}

int databaseCommand(const std::vector<std::string>& arguments) {
    const cli::CommandLine line = databaseCommandLine();
    const cli::Parsed parsed = cli::parse(line, arguments, std::cout, std::cerr);
    // A set exit code means that parsing has already settled the run, so nothing may be written
    // after it.
    if (parsed.exitCode) return *parsed.exitCode;
    if (parsed.operands.size() != 1)
        return cli::usageError(line, "give the StreamingAssets folder", std::cerr);
    const std::string& assets = parsed.operands[0];
    // A steady clock keeps the printed duration right even if the system time is changed during
    // the build.
    const auto start = std::chrono::steady_clock::now();
    // Failure goes to stderr with exit code 1, which lets a calling build stop; the success line
    // goes to stdout.
    if (Status<> written = tracking::writeContentDatabase(assets); !written) {
        std::fprintf(stderr, "database: %s\n", written.error().message.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("database: wrote %s in %.1f s\n", tracking::targetDatabasePath(assets).string().c_str(),
                seconds);
    return 0;
}

}  // namespace brindle::vision::tool
