// The subcommands of `brindle-vision`. Each takes the arguments after its name and returns the
// process exit code.
#pragma once

#include <string>
#include <vector>

namespace brindle::vision::tool {

int databaseCommand(const std::vector<std::string>& arguments);
int rateCommand(const std::vector<std::string>& arguments);
int replayCommand(const std::vector<std::string>& arguments);

}  // namespace brindle::vision::tool
