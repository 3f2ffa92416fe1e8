#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "content_server/content_server.hpp"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brindle::content_server;
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseServerArguments(args, [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    });
    if (auto* message = std::get_if<std::string>(&parsed)) {
        const bool help = message->starts_with("usage:");
        (help ? std::cout : std::cerr) << *message;
        return help ? 0 : 2;
    }
    // A client that goes away mid-answer must cost an error on that connection, not the process.
    std::signal(SIGPIPE, SIG_IGN);
    ContentServer server(std::get<ServerConfig>(std::move(parsed)));
    if (brindle::Status<> started = server.start(); !started) {
        std::cerr << "brindle-content-server: " << started.error().message << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The first line of standard output is the address, for scripts that asked for port 0.
    std::cout << "listening on " << server.baseUrl() << std::endl;
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
