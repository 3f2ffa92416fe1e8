/*
 * Passes the arguments after the program name to runPackCommand() and exits with its result.
 */
#include <iostream>

#include "pack/pack_command.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return brindle::pack::runPackCommand(args, std::cout, std::cerr);
}
