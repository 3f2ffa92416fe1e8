// brindle-content-server: the development content server (`--help` lists its options).
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "base/log.hpp"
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
    auto read = readServerCommandLine(
        args,
        [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        },
        std::cout, std::cerr);
    if (const int* exitCode = std::get_if<int>(&read)) return *exitCode;
    const ServerConfig config = std::get<ServerConfig>(std::move(read));
    brindle::setLogSink(brindle::writeTimedLogLineToStderr);
    // A client that goes away mid-answer must cost an error on that connection, not the process.
    std::signal(SIGPIPE, SIG_IGN);
    const bool developmentKey = config.accessKey == ServerConfig{}.accessKey;
    ContentServer server(config);
    if (brindle::Status<> started = server.start(); !started) {
        brindle::logError("brindle-content-server: " + started.error().message);
        return 1;
    }
    if (developmentKey)
        brindle::logWarning(std::string("accepting the built-in development key; set ") + kAccessKeyVariable +
                            " (or --key) to the deployment's own key for a server others reach");
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The first line of standard output is the address, for scripts that asked for port 0.
    std::cout << "listening on " << server.baseUrl() << std::endl;
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
