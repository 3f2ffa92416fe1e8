// A scenario script is read from a file given on the command line: any bytes must parse into
// commands or give an error, never crash or run out of stack. Only the parser runs; running the
// commands needs the application.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/scenario_runner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json commands;
    std::string error;
    (void)brindle::ScenarioRunner::parseScript(text, commands, error);
    return 0;
}
