// brindle-vision: checks target pictures and replays camera sequences through the tracker.
#include <iostream>
#include <string>
#include <vector>

#include "base/command_line/command_line.hpp"
#include "base/log.hpp"
#include "commands.hpp"
#include "vision/opencv_log.hpp"

namespace brindle::vision::tool {

namespace {

// Puts the prefix before each line and ends each with a newline: "a\nb" with a two-space prefix
// gives "  a\n  b\n". Empty text gives nothing, and a newline at the end of the text adds no blank
// line.
std::string indented(const std::string& text, const std::string& prefix) {
    std::string out;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out += prefix + text.substr(start, end - start) + "\n";
        // Steps over the newline; after a last line without one, this lands past the end of the
        // text and stops the loop.
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string commandSection(const cli::CommandLine& line) {
    std::string text;
    for (const std::string& form : line.usage) text += "  " + line.program + " " + form + "\n";
    return text + indented(line.about, "      ") + indented(cli::optionRows(line.options), "    ");
}

}  // namespace brindle::vision::tool

int main(int argc, char** argv) {
    using namespace brindle;
    using namespace brindle::vision::tool;
    // The help of all three commands is put together on every run, whichever command is asked for,
    // so the help functions must work without any arguments.
    const cli::CommandLine line{
        .program = "brindle-vision",
        .usage = {"database STREAMING_ASSETS", "rate IMAGE... [options]", "replay [options]"},
        .about =
            "Checks target pictures and replays camera sequences through the tracker.\n"
            "`brindle-vision COMMAND --help` tells of one command.",
        .more = "commands:\n" + databaseHelp() + rateHelp() + replayHelp(),
    };
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The options after a command's name are that command's: only the first argument is the program's.
    const std::vector<std::string> own(arguments.begin(), arguments.begin() + (arguments.empty() ? 0 : 1));
    // With `rate --help` the parser sees just "rate" here, and --help reaches rateCommand; with
    // `--help` first, the program's own help is meant.
    const cli::Parsed parsed = cli::parse(line, own, std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    if (parsed.operands.empty())
        return cli::usageError(line, "give a command: database, rate or replay", std::cerr);
    // The log is set up before a command is chosen, so that whatever the commands log already goes
    // through this sink.
    setLogSink(writeTimedLogLineToStderr);
    vision::silenceOpenCvLog();
    const std::string& command = parsed.operands[0];
    // An operand was found, so `arguments` has at least one element and begin() + 1 is within
    // range.
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "database") return databaseCommand(rest);
    if (command == "rate") return rateCommand(rest);
    if (command == "replay") return replayCommand(rest);
    return cli::usageError(
        line, "unknown command '" + command + "'; the commands are database, rate and replay", std::cerr);
}
