// The subcommands of `brindle-vision`. Each takes the arguments after its name and returns the
// process exit code; each reads them with its own option table, whose help `brindle-vision
// COMMAND --help` prints and `brindle-vision --help` lists with the others.
#pragma once

#include <string>
#include <vector>

#include "base/command_line/command_line.hpp"

namespace brindle::vision::tool {

int databaseCommand(const std::vector<std::string>& arguments);
int rateCommand(const std::vector<std::string>& arguments);
int replayCommand(const std::vector<std::string>& arguments);

// Each command's table over options of its own, for the program's help.
std::string databaseHelp();
std::string rateHelp();
std::string replayHelp();

// The usage and options of one command as the program's help lists it: its usage lines, its
// description and its option rows, indented under them.
std::string commandSection(const cli::CommandLine& line);

}  // namespace brindle::vision::tool
